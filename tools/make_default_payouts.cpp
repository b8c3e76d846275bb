// Build step: puts a new payout table "defrapp.rap" (the eleven labels, every payout
// 0) beside the program when none is there, so a first start finds its default
// table. An existing table is never replaced. Written by the program's own save.
#include "core/appInfo.h"
#include "core/payout/rapport.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER/defrapp.rap\n", argv[0]);
        return 2;
    }
    using namespace qv;
    curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
    if (createNewPayoutFile(argv[1])) return 0;
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
}
