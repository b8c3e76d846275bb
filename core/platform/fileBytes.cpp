/*
 * Turns the program's data into the bytes of its files and back: text lines become code page 1252
 * lines ending in CR LF, and ByteWriter and ByteReader write and read binary fields low byte
 * first. Both sides encode text through cp1252, one byte per code point. A ByteReader that runs
 * past its end, meets a negative length or seeks outside stays failed, and every later read yields
 * zeros or an empty text.
 */
#include "core/platform/files.h"

#include "core/platform/cp1252.h"

#include <cstring>

// The bytes of the data files: text files in code page 1252 with CR LF, and the
// little-endian fixed records of the binary files.
namespace qv::files {

// Every line, the last one included, ends in CR LF; a character the code page lacks is written as
// '?'.
std::string textFileBytes(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const auto& line : utf8Lines) {
        out += cp1252::fromUtf8(line);
        out += "\r\n";
    }
    return out;
}

// Low byte first: -2 (0xFFFE) is written as FE FF.
void ByteWriter::i16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<unsigned char>(u & 0xFF));
    out_.push_back(static_cast<unsigned char>(u >> 8));
}

void ByteWriter::i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
}

// The float's bits are copied unchanged and written as a 32-bit integer, so their byte order is
// that of i32.
void ByteWriter::f32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    i32(static_cast<std::int32_t>(u));
}

void ByteWriter::f64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
}

// fixedField cuts or pads the text to `chars` code points, and fromUtf8 turns each into one byte,
// so the field takes `chars` bytes: "Ab" in a field of 4 gives 'A', 'b' and two blanks.
void ByteWriter::fixedText(std::string_view utf8, std::size_t chars) {
    const std::string bytes = cp1252::fromUtf8(cp1252::fixedField(utf8, chars));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// The 16-bit length counts the bytes after encoding, not the UTF-8 bytes.
void ByteWriter::varText(std::string_view utf8) {
    const std::string bytes = cp1252::fromUtf8(utf8);
    i16(static_cast<std::int16_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }

void ByteWriter::padTo(std::size_t size) {
    if (out_.size() < size) zeros(size - out_.size());
}

// On failure the destination is zeroed and the reader stays failed, so every later read returns
// zeros or an empty text.
bool ByteReader::take(void* dst, std::size_t n) {
    if (!ok_ || n > remaining()) {
        ok_ = false;
        std::memset(dst, 0, n);
        return false;
    }
    std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
}

std::int16_t ByteReader::i16() {
    unsigned char b[2];
    take(b, 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

std::int32_t ByteReader::i32() {
    unsigned char b[4];
    take(b, 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

float ByteReader::f32() {
    const auto u = static_cast<std::uint32_t>(i32());
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double ByteReader::f64() {
    unsigned char b[8];
    take(b, 8);
    std::uint64_t u = 0;
    // Built from the last byte down, so b[0] ends up lowest.
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

std::string ByteReader::fixedText(std::size_t chars) {
    std::string bytes(chars, '\0');
    if (!take(bytes.data(), chars)) return {};
    return cp1252::toUtf8(bytes);
}

// A negative length fails the reader rather than being taken as a size.
std::string ByteReader::varText() {
    const auto n = i16();
    if (n < 0) {
        ok_ = false;
        return {};
    }
    std::string bytes(static_cast<std::size_t>(n), '\0');
    if (!take(bytes.data(), bytes.size())) return {};
    return cp1252::toUtf8(bytes);
}

void ByteReader::skip(std::size_t n) {
    if (n > remaining()) ok_ = false;
    else pos_ += n;
}

// The end itself (pos equal to size_) is still a valid position.
void ByteReader::seek(std::size_t pos) {
    if (pos > size_) ok_ = false;
    else pos_ = pos;
}

}  // namespace qv::files
