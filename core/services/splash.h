#pragma once
// The splash window shown during start-up.
#include <string>

namespace qv {

struct SplashTexts {
    std::string productName, version, platform, company, copyright, warning;
};

class SplashService {
public:
    virtual ~SplashService() = default;
    virtual void show(const SplashTexts& texts) = 0;  // without waiting
    virtual void close() = 0;
};

}  // namespace qv
