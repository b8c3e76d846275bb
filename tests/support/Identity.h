#pragma once
// The program's identity, which every data-file header names.
#include "core/appInfo.h"

namespace qv::test {

inline void initIdentity() {
    curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
}

}  // namespace qv::test
