// Prediction files: the header's text form, a count record and one record a rule,
// each 256 characters in code page 1252, without line breaks.
#include "core/errors.h"
#include "core/fileHead.h"
#include "core/platform/blanks.h"
#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "core/xFile.h"
#include "statistics/pronostics.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::int16_t kPredictionFileType = 6;

}  // namespace

bool pronostics::load(const std::string& fileName) {
    // Read a record at a time: the memory a file costs is one record and the rules
    // it really holds (at most 99999, the count's five digits), whatever its length.
    files::ReadFile source(fileName);
    if (!source.isOpen()) {
        showReadFailure(fileName, source.fault(), "");
        return false;
    }
    std::uint64_t at = 0;
    bool readFailed = false;
    // The next `chars` characters of the file; fewer at its end.
    auto next = [&](std::size_t chars) {
        const auto bytes = source.read(at, chars);
        at += chars;
        if (!bytes) readFailed = true;
        return bytes ? *bytes : files::Bytes{};
    };
    auto readFailure = [&] {
        showReadFailure(fileName, files::ReadFault::Io, "");
        return false;
    };
    const files::Bytes headBytes = next(fileHead::kTextChars);
    if (readFailed) return readFailure();
    files::ByteReader headIn(headBytes);
    auto head = std::make_shared<fileHead>();
    if (!head->loadBinary(headIn)) return false;
    xFile file;
    file.setFullName(fileName);
    file.setHead(head);
    if (!file.verifyHead(kPredictionFileType)) return false;
    const std::int16_t width = head->fileLen();
    if (width <= 0) {
        showUnreadablePrediction("Longueur des enregistrements");
        return false;
    }
    const auto recordChars = static_cast<std::size_t>(width);
    // A whole record as text, or nothing when the file ends inside it.
    auto nextRecord = [&]() -> std::optional<std::string> {
        const files::Bytes bytes = next(recordChars);
        if (bytes.size() < recordChars) return std::nullopt;
        return cp1252::toUtf8(std::string(bytes.begin(), bytes.end()));
    };

    // The count: digits only, and no more records than the file holds.
    const auto countRecord = nextRecord();
    if (readFailed) return readFailure();
    const std::string countText = countRecord ? std::string(trimBlanks(*countRecord)) : std::string();
    const bool digits = !countText.empty() && countText.size() <= 5 &&
                        std::all_of(countText.begin(), countText.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits) {
        showUnreadablePrediction("Nombre de pronostiques");
        return false;
    }
    const long count = std::stol(countText);
    std::vector<pronos> read;
    for (long i = 0; i < count; ++i) {
        // A record cut short by the end of the file is missing its keys: refused.
        const auto text = nextRecord();
        if (readFailed) return readFailure();
        if (!text) {
            showUnreadablePrediction("Clef Libellé");
            return false;
        }
        pronos rule;
        if (!rule.fromString(*text)) return false;
        // A rule this program could not write back (a wider record, a longer label)
        // is refused here rather than lost at the next save.
        if (!rule.fitsRecord(kRecordWidth)) {
            showErrorBox(4553,
                         "Lecture du fichier de pronostique impossible!\r\nLe pronostique numéro " +
                             std::to_string(i + 1) + " est trop long pour être enregistré.",
                         MsgIcon::Critical);
            return false;
        }
        read.push_back(std::move(rule));
    }
    // The new rules are built aside: a failed allocation leaves the old ones whole.
    std::vector<Entry> loaded;
    loaded.reserve(read.size());
    for (const pronos& rule : read) loaded.push_back(copyOf(rule, ""));
    rules_.swap(loaded);
    computed_ = false;
    return true;
}

bool pronostics::save(const std::string& fileName) const {
    fileHead head;
    head.initialize(kPredictionFileType);
    const std::size_t width = static_cast<std::size_t>(head.fileLen());
    std::string content = head.saveBinary();
    std::string countRecord = std::to_string(rules_.size());
    countRecord.resize(width, ' ');
    content += countRecord;
    for (const auto& e : rules_) {
        const std::string record = e.rule->toString(static_cast<std::int16_t>(width));
        if (record.empty()) return false;
        content += record;
    }
    return reportSave(files::replaceAtomically(fileName, cp1252::fromUtf8(content)), fileName);
}

}  // namespace qv
