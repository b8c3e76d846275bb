/*
 * Reads and writes the header of data files in two forms. The record form holds five fixed fields
 * in a fixed order, and the record length is derived again from the type. The text form joins the
 * fields after "#KEY#" markers, plus a "#DATALEN#" length, into 256 characters. parseText reads
 * them back in the order of kKeys. Every setter fixes its field to its width, and a missing or bad
 * item shows error 3001 naming it.
 */
#include "core/fileHead.h"

#include "core/appInfo.h"
#include "core/errors.h"
#include "core/platform/blanks.h"
#include "core/platform/cp1252.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"

#include <array>

namespace qv {
namespace {

// Error 3001 with a critical icon, naming the item that could not be found, for keys and values
// alike.
void reportMissing(const std::string& item) {
    showErrorBox(3001, "Lecture de l'en-tête du fichier impossible!\r\n" + item + " est manquant.",
                 MsgIcon::Critical);
}

// For each text key: what the box names when the key itself is missing, and when the text after it
// has no closing "#".
struct TextKey {
    const char* key;
    const char* keyItem;
    const char* valueItem;
};

// The order matters: parseText looks for each key only after the previous one, so keys in another
// order fail. "#DATALEN#" is not listed and is read last, on its own.
constexpr std::array<TextKey, 5> kKeys = {{
    {"#SOFTWARE#", "Clef Nom du logiciel", "Nom du logiciel"},
    {"#VERSION#", "Clef version", "version"},
    {"#TYPE#", "Clef type de fichier", "type de fichier"},
    {"#CREATEDATE#", "Clef date de création", "date de création"},
    {"#MODIFYDATE#", "Clef date de modification", "date de modification"},
}};

}  // namespace

void fileHead::setSoftware(const std::string& v) { software_ = cp1252::fixedField(v, 32); }
void fileHead::setVersion(const std::string& v) { version_ = cp1252::fixedField(v, 32); }
void fileHead::setCreateDate(const std::string& v) { createDate_ = cp1252::fixedField(v, 10); }
void fileHead::setModifydate(const std::string& v) { modifydate_ = cp1252::fixedField(v, 10); }

// Types 1, 2, 3 and 5 hold 128-byte records, types 4 and 6 hold 256; any other type gives 0.
std::int16_t fileHead::recordLength(std::int16_t type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 5: return 128;
    case 4:
    case 6: return 256;
    default: return 0;
    }
}

// An unknown type (length 0) leaves fileLen_ as it was.
void fileHead::setFileLenFromType() {
    if (const auto length = recordLength(typ_)) fileLen_ = length;
}

void fileHead::initialize(std::int16_t type) {
    setSoftware(curAppInfo().name);
    setVersion(curAppInfo().version);
    typ_ = type;
    setCreateDate(oledate::formatDdMmYyyy(oledate::today()));
    setModifydate(oledate::formatDdMmYyyy(oledate::today()));
    setFileLenFromType();
}

void fileHead::convert(const std::string& software, const std::string& version, std::int16_t type,
                       const std::string& creationDate, const std::string& modificationDate) {
    setSoftware(software);
    setVersion(version);
    typ_ = type;
    setCreateDate(creationDate);
    setModifydate(modificationDate);
    setFileLenFromType();
}

// 32 + 32 + 2 + 10 + 10 = 86 bytes, kRecordBytes. fileLen_ is not written; readRecord derives it
// from the type through convert.
void fileHead::writeRecord(files::ByteWriter& out) const {
    out.fixedText(software_, 32);
    out.fixedText(version_, 32);
    out.i16(typ_);
    out.fixedText(createDate_, 10);
    out.fixedText(modifydate_, 10);
}

bool fileHead::readRecord(files::ByteReader& in) {
    const auto software = in.fixedText(32);
    const auto version = in.fixedText(32);
    const auto type = in.i16();
    const auto created = in.fixedText(10);
    const auto modified = in.fixedText(10);
    // All five fields are read before the check, so a short record changes nothing in the header.
    if (!in.ok()) return false;
    convert(software, version, type, created, modified);
    return true;
}

std::string fileHead::saveBinary() const {
    std::string text = "#SOFTWARE#" + software_ + "#VERSION#" + version_ + "#TYPE#" + numtext::padded(typ_, 2) +
                       "#CREATEDATE#" + createDate_ + "#MODIFYDATE#" + modifydate_ + "#DATALEN#" +
                       numtext::padded(fileLen_, 6);
    return cp1252::fixedField(text, kTextChars);
}

bool fileHead::loadBinary(files::ByteReader& in) {
    const std::string text = in.fixedText(kTextChars);
    if (!in.ok()) {
        // Text too short to read is reported as the first key missing.
        reportMissing(kKeys[0].keyItem);
        return false;
    }
    return parseText(text);
}

bool fileHead::parseText(const std::string& utf8Text) {
    std::string rest(trimBlanks(utf8Text));
    for (const auto& k : kKeys) {
        const auto at = rest.find(k.key);
        if (at == std::string::npos) {
            reportMissing(k.keyItem);
            return false;
        }
        // rest now starts at the value. The next "#" opens the following key, so the value is what
        // lies before it, trimmed.
        rest = rest.substr(at + std::char_traits<char>::length(k.key));
        const auto close = rest.find('#');
        if (close == std::string::npos) {
            reportMissing(k.valueItem);
            return false;
        }
        const std::string value(trimBlanks(std::string_view(rest).substr(0, close)));
        // rest keeps that "#" so the next key can still be found. For example, after "#TYPE#" the
        // rest "03#CREATEDATE#..." gives the value "03".
        rest = rest.substr(close);
        const std::string key = k.key;
        if (key == "#SOFTWARE#") setSoftware(value);
        else if (key == "#VERSION#") setVersion(value);
        else if (key == "#CREATEDATE#") setCreateDate(value);
        else if (key == "#MODIFYDATE#") setModifydate(value);
        else {
            // Only "#TYPE#" reaches here, read as a leading number ("03" gives 3). Unlike convert,
            // this does not touch fileLen_; "#DATALEN#" sets it below.
            const auto type = numtext::toInt16(numtext::leadingNumber(value));
            if (!type) {  // a type that does not fit 16 bits is a bad header
                reportMissing(k.valueItem);
                return false;
            }
            typ_ = *type;
        }
    }
    const auto at = rest.find("#DATALEN#");
    if (at == std::string::npos) {
        reportMissing("Clef longueur du champ de données");
        return false;
    }
    // 9 is the length of "#DATALEN#". The six-digit field "000128" gives 128; a value that does
    // not fit 16 bits is reported like a missing key.
    const auto length = numtext::toInt16(numtext::leadingNumber(rest.substr(at + 9)));
    if (!length) {
        reportMissing("Clef longueur du champ de données");
        return false;
    }
    fileLen_ = *length;
    return true;
}

}  // namespace qv
