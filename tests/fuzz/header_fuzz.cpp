// The data-file header: its 86-byte record form and its 256-character text form.
// A form that reads writes back to the same header; the check of a header never fails
// on odd values.
#include "core/fileHead.h"
#include "core/platform/cp1252.h"
#include "core/xFile.h"
#include "support/fuzzSupport.h"

#include <memory>

namespace {

bool same(const qv::fileHead& a, const qv::fileHead& b) {
    return a.software() == b.software() && a.version() == b.version() && a.typ() == b.typ() &&
           a.createDate() == b.createDate() && a.modifydate() == b.modifydate() && a.fileLen() == b.fileLen();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::folder();
    test::FakeServices services;

    files::ByteReader record(data, size);
    fileHead fromRecord;
    if (fromRecord.readRecord(record)) {
        files::Bytes bytes;
        files::ByteWriter out(bytes);
        fromRecord.writeRecord(out);
        QV_FUZZ_CHECK(bytes.size() == fileHead::kRecordBytes);
        files::ByteReader again(bytes);
        fileHead reread;
        QV_FUZZ_CHECK(reread.readRecord(again) && same(reread, fromRecord));
        xFile file;
        file.setHead(std::make_shared<fileHead>(fromRecord));
        services.messages.shown.clear();
        // A header refused by the check is reported to the player.
        if (!file.verifyHead(fromRecord.typ())) QV_FUZZ_CHECK(!services.messages.shown.empty());
    }

    files::ByteReader text(data, size);
    fileHead fromText;
    services.messages.shown.clear();
    const bool parsed = fromText.loadBinary(text);
    QV_FUZZ_CHECK(parsed || !services.messages.shown.empty());
    if (parsed) {
        const std::string written = cp1252::fromUtf8(fromText.saveBinary());
        QV_FUZZ_CHECK(written.size() == fileHead::kTextChars);
        files::ByteReader again(reinterpret_cast<const unsigned char*>(written.data()), written.size());
        fileHead reread;
        QV_FUZZ_CHECK(reread.loadBinary(again) && same(reread, fromText));
    }
    return 0;
}
