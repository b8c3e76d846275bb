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
    const auto bytes = files::readAll(fileName);
    if (!bytes) {
        showSystemError(kErrFileNotFound, systemErrorDescription(kErrFileNotFound) + "\r\n" + fileName);
        return false;
    }
    files::ByteReader in(*bytes);
    auto head = std::make_shared<fileHead>();
    if (!head->loadBinary(in)) return false;
    xFile file;
    file.setFullName(fileName);
    file.setHead(head);
    if (!file.verifyHead(kPredictionFileType)) return false;
    const std::int16_t width = head->fileLen();
    if (width <= 0) {
        showUnreadablePrediction("Longueur des enregistrements");
        return false;
    }

    // The count: digits only, and no more records than the file holds.
    const std::string countText = std::string(trimBlanks(in.fixedText(static_cast<std::size_t>(width))));
    const bool digits = in.ok() && !countText.empty() && countText.size() <= 5 &&
                        std::all_of(countText.begin(), countText.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits) {
        showUnreadablePrediction("Nombre de pronostiques");
        return false;
    }
    const long count = std::stol(countText);
    std::vector<pronos> read;
    for (long i = 0; i < count; ++i) {
        // A record cut short by the end of the file is missing its keys: refused.
        const std::string record = in.fixedText(static_cast<std::size_t>(width));
        if (!in.ok()) {
            showUnreadablePrediction("Clef Libellé");
            return false;
        }
        pronos rule;
        if (!rule.fromString(record)) return false;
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
    rules_.clear();
    for (const pronos& rule : read) Add(rule, "");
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
    if (files::replaceAtomically(fileName, cp1252::fromUtf8(content))) return true;
    showSaveFailure(fileName);
    return false;
}

}  // namespace qv
