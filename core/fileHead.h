#pragma once
// The header that opens every data file: software, version, type, dates and record
// length, in an 86-byte record form and a 256-character text form.
#include "core/platform/files.h"

#include <cstdint>
#include <string>

namespace qv {

class fileHead {
public:
    static constexpr std::size_t kRecordBytes = 86;
    static constexpr std::size_t kTextChars = 256;

    std::int16_t fileLen() const { return fileLen_; }
    std::string modifydate() const { return modifydate_; }
    void setModifydate(const std::string& v);
    std::string createDate() const { return createDate_; }
    void setCreateDate(const std::string& v);
    std::int16_t typ() const { return typ_; }
    void setTyp(std::int16_t t) { typ_ = t; }
    std::string version() const { return version_; }  // 32 characters, blanks kept
    void setVersion(const std::string& v);
    std::string software() const { return software_; }
    void setSoftware(const std::string& v);

    fileHead copy() const { return *this; }
    void setFileLen(std::int16_t length) { fileLen_ = length; }
    // Fills the header of a file being written: this program, today, the type's length.
    void initialize(std::int16_t type);
    // Record length of a file type; 0 for an unknown type.
    static std::int16_t recordLength(std::int16_t type);

    void convert(const std::string& software, const std::string& version, std::int16_t type,
                 const std::string& creationDate, const std::string& modificationDate);

    // Record form: the 86 header bytes (the record's remaining bytes are the writer's).
    void writeRecord(files::ByteWriter& out) const;
    // Reads the 86 bytes and converts them; false when the bytes are not there.
    bool readRecord(files::ByteReader& in);

    // Text form: the 256 characters.
    std::string saveBinary() const;
    // Parses 256 characters at the reader's position. Reports error 3001 and returns
    // false on a missing key or value; what was parsed before stays stored.
    bool loadBinary(files::ByteReader& in);
    bool parseText(const std::string& utf8Text);

private:
    void setFileLenFromType();
    std::string software_ = std::string(32, ' ');
    std::string version_ = std::string(32, ' ');
    std::int16_t typ_ = 0;
    std::string createDate_ = std::string(10, ' ');
    std::string modifydate_ = std::string(10, ' ');
    std::int16_t fileLen_ = 0;
};

}  // namespace qv
