/*
 * Writes and reads tar archives held wholly in memory. writeTar() produces plain ustar members
 * with fixed mode, owner and time, so the same entries give the same bytes. readTar() walks the
 * archive header by header, verifies each checksum, and returns only the regular files. Long names
 * and large sizes arrive in extra headers ahead of the entry they describe, so they are carried
 * over to the next entry and then dropped. Broken archives raise std::runtime_error, unusable
 * entries given to the writer std::invalid_argument.
 */
#include "vantrel/core/Tar.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>

namespace vnt::utility {
namespace {

constexpr std::size_t BLOCK = 512;
constexpr std::size_t RECORD = 20 * BLOCK;
constexpr std::uint64_t MAX_OCTAL_SIZE = (std::uint64_t{1} << 33) - 1;  // 11 octal digits

// Offsets and lengths of the ustar header fields used here.
struct Field {
    std::size_t offset, length;
};
constexpr Field NAME{0, 100}, MODE{100, 8}, UID{108, 8}, GID{116, 8}, SIZE{124, 12}, MTIME{136, 12}, CHKSUM{148, 8}, TYPEFLAG{156, 1},
    MAGIC{257, 6}, VERSION{263, 2}, DEVMAJOR{329, 8}, DEVMINOR{337, 8}, PREFIX{345, 155};

[[noreturn]] void malformed(const std::string& what) {
    throw std::runtime_error("Malformed tar archive: " + what);
}

// The digits fill all but the last byte of the field: a size of 600 in the 12-byte field becomes
// "00000001130". A value with more digits would be cut off, which is why writeTar() checks sizes
// first.
void putOctal(std::uint8_t* header, Field field, std::uint64_t value) {
    // Zero-padded digits, then a terminating zero byte.
    std::snprintf(reinterpret_cast<char*>(header + field.offset), field.length, "%0*llo", static_cast<int>(field.length - 1),
                  static_cast<unsigned long long>(value));
}

// The checksum field itself counts as eight blanks, so the sum is the same before and after it is
// filled in. The largest possible sum, 512 * 255 = 130560, is 377000 in octal and fits the six
// digits written.
std::uint64_t checksumOf(const std::uint8_t* header) {
    std::uint64_t sum = 0;
    for(std::size_t i = 0; i < BLOCK; ++i) {
        const bool inChecksum = i >= CHKSUM.offset && i < CHKSUM.offset + CHKSUM.length;
        sum += inChecksum ? ' ' : header[i];
    }
    return sum;
}

// Some old tar programs summed the bytes as signed characters. The two sums differ only for bytes
// from 0x80 up: 0xC3 counts as 195 in one and -61 in the other.
std::int64_t signedChecksumOf(const std::uint8_t* header) {
    std::int64_t sum = 0;
    for(std::size_t i = 0; i < BLOCK; ++i) {
        const bool inChecksum = i >= CHKSUM.offset && i < CHKSUM.offset + CHKSUM.length;
        sum += inChecksum ? ' ' : static_cast<signed char>(header[i]);
    }
    return sum;
}

std::string textField(const std::uint8_t* header, Field field) {
    const auto* begin = reinterpret_cast<const char*>(header + field.offset);
    // A name that fills its field has no terminating zero, so the search must stop at the field's
    // end.
    const void* zero = std::memchr(begin, 0, field.length);
    return std::string(begin, zero ? static_cast<const char*>(zero) - begin : field.length);
}

// An octal number field: optional leading blanks, digits, then blanks or zeros.
std::uint64_t octalField(const std::uint8_t* header, Field field, const char* what, std::size_t offset) {
    const std::uint8_t* p = header + field.offset;
    // A set high bit in the first byte marks a binary number instead of octal digits.
    if(p[0] & 0x80) throw std::runtime_error("Cannot read tar archive: base-256 " + std::string(what) + " fields (files of 8 GiB and more) are not supported");
    std::size_t i = 0;
    while(i < field.length && p[i] == ' ') ++i;
    std::uint64_t value = 0;
    for(; i < field.length && p[i] >= '0' && p[i] <= '7'; ++i) value = value * 8 + (p[i] - '0');
    for(; i < field.length; ++i) {
        if(p[i] != ' ' && p[i] != 0) malformed("bad " + std::string(what) + " field in the header at offset " + std::to_string(offset));
    }
    return value;
}

bool allZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string stripDotSlash(std::string name) {
    while(name.size() > 2 && name.compare(0, 2, "./") == 0) name.erase(0, 2);
    return name;
}

// Records "<length> <key>=<value>\n" of a pax extended header.
void parsePax(std::span<const std::uint8_t> data, std::optional<std::string>& path, bool& hasSize, std::uint64_t& size, std::size_t offset) {
    // A record's length counts the whole record, its own digits and the newline included. In "12
    // path=a.c\n" the blank is at index 2, so the text starts at 3 and holds 12 - 1 - 3 = 8
    // characters, "path=a.c".
    std::size_t pos = 0;
    while(pos < data.size()) {
        if(data[pos] == 0) break;  // padding after the last record
        std::size_t length = 0, i = pos;
        while(i < data.size() && data[i] >= '0' && data[i] <= '9' && length < data.size()) length = length * 10 + (data[i++] - '0');
        // Requiring a newline at the record's end also rejects a length that stops within the
        // digits or the blank, so the subtraction below cannot go under zero.
        if(i == pos || i >= data.size() || data[i] != ' ' || length == 0 || pos + length > data.size() || data[pos + length - 1] != '\n') {
            malformed("bad pax record in the extended header at offset " + std::to_string(offset));
        }
        const std::string record(reinterpret_cast<const char*>(data.data()) + i + 1, pos + length - 1 - (i + 1));
        const auto eq = record.find('=');
        if(eq == std::string::npos) malformed("bad pax record in the extended header at offset " + std::to_string(offset));
        const std::string key = record.substr(0, eq), value = record.substr(eq + 1);
        if(key == "path") {
            path = value;
        } else if(key == "size") {
            // Nineteen digits always fit in 64 bits, so std::stoull() cannot overflow.
            if(value.empty() || value.size() > 19 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                malformed("bad pax size in the extended header at offset " + std::to_string(offset));
            }
            hasSize = true;
            size = std::stoull(value);
        }
        pos += length;
    }
}

}  // namespace

// All entries are checked and measured before the output is allocated. One member of 600 bytes
// needs 1024 for the end, 512 for its header and 1024 for its data; these 2560 bytes round up to
// one record of 10240. The buffer starts as zeros, which supplies the padding and the closing
// blocks.
std::vector<std::uint8_t> writeTar(const std::vector<TarEntry>& entries) {
    std::size_t total = 2 * BLOCK;
    for(const auto& entry : entries) {
        if(entry.name.empty() || entry.name.size() > NAME.length || entry.name.find('\0') != std::string::npos) {
            throw std::invalid_argument("Tar member name '" + entry.name + "' must be 1 to 100 bytes without zero bytes");
        }
        if(entry.data.size() > MAX_OCTAL_SIZE) throw std::invalid_argument("Tar member '" + entry.name + "' is 8 GiB or larger");
        total += BLOCK + (entry.data.size() + BLOCK - 1) / BLOCK * BLOCK;
    }
    total = (total + RECORD - 1) / RECORD * RECORD;

    std::vector<std::uint8_t> out(total, 0);
    std::size_t pos = 0;
    for(const auto& entry : entries) {
        std::uint8_t* header = out.data() + pos;
        std::memcpy(header + NAME.offset, entry.name.data(), entry.name.size());
        putOctal(header, MODE, 0644);
        putOctal(header, UID, 0);
        putOctal(header, GID, 0);
        putOctal(header, SIZE, entry.data.size());
        putOctal(header, MTIME, 0);
        header[TYPEFLAG.offset] = '0';
        std::memcpy(header + MAGIC.offset, "ustar", 6);  // with its terminating zero
        std::memcpy(header + VERSION.offset, "00", 2);
        putOctal(header, DEVMAJOR, 0);
        putOctal(header, DEVMINOR, 0);
        // Six digits, a zero byte and a blank, as POSIX tar writes it.
        std::snprintf(reinterpret_cast<char*>(header + CHKSUM.offset), 7, "%06llo", static_cast<unsigned long long>(checksumOf(header)));
        header[CHKSUM.offset + 7] = ' ';
        pos += BLOCK;
        std::copy(entry.data.begin(), entry.data.end(), out.begin() + static_cast<std::ptrdiff_t>(pos));
        pos += (entry.data.size() + BLOCK - 1) / BLOCK * BLOCK;
    }
    return out;
}

std::vector<TarEntry> readTar(std::span<const std::uint8_t> bytes) {
    if(bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
        throw std::runtime_error("Cannot read tar archive: the data is gzip-compressed; decompress it first");
    }
    std::vector<TarEntry> entries;
    std::set<std::string> names;
    std::optional<std::string> longName;  // for the next entry, from pax or GNU headers
    bool hasPaxSize = false;              // for the next entry, from a pax header
    std::uint64_t paxSize = 0;
    std::size_t pos = 0;
    bool sawHeader = false;
    while(true) {
        if(pos >= bytes.size()) {
            if(!sawHeader) malformed("no entries");
            break;  // end without the closing zero blocks, as some writers leave it
        }
        if(bytes.size() - pos < BLOCK) {
            if(allZero(bytes.subspan(pos))) break;
            malformed("truncated header at offset " + std::to_string(pos));
        }
        const std::uint8_t* header = bytes.data() + pos;
        if(allZero(bytes.subspan(pos, BLOCK))) {
            if(!sawHeader) malformed("no entries");
            break;
        }
        const auto stored = octalField(header, CHKSUM, "checksum", pos);
        // Either way of summing is accepted.
        if(stored != checksumOf(header) && static_cast<std::int64_t>(stored) != signedChecksumOf(header)) {
            malformed("header checksum mismatch at offset " + std::to_string(pos));
        }
        sawHeader = true;
        const char type = static_cast<char>(header[TYPEFLAG.offset]);
        std::uint64_t size = octalField(header, SIZE, "size", pos);
        std::string name = textField(header, NAME);
        // GNU tar's own format has a blank after "ustar" and does not match here; its bytes at the
        // prefix position serve other purposes.
        if(textField(header, MAGIC) == "ustar") {
            const std::string prefix = textField(header, PREFIX);
            if(!prefix.empty()) name = prefix + "/" + name;
        }
        // A zero byte is the old mark for a regular file, and type 7, a contiguous file, is read
        // as one.
        const bool regular = type == '0' || type == '\0' || type == '7';
        if(regular && hasPaxSize) size = paxSize;
        const std::size_t dataStart = pos + BLOCK;
        // Comparing with what is left, rather than adding to the offset, cannot overflow even for
        // a huge pax size.
        if(size > bytes.size() - dataStart) malformed("entry '" + name + "' at offset " + std::to_string(pos) + " is truncated");
        const auto data = bytes.subspan(dataStart, static_cast<std::size_t>(size));

        if(type == 'x') {
            parsePax(data, longName, hasPaxSize, paxSize, pos);
        } else if(type == 'L') {
            const void* zero = std::memchr(data.data(), 0, data.size());
            longName = std::string(reinterpret_cast<const char*>(data.data()), zero ? static_cast<const std::uint8_t*>(zero) - data.data() : data.size());
        } else if(type == 'g' || type == 'K') {
            // Global pax records and GNU long link names change no regular file.
        } else {
            if(longName) name = *longName;
            // Reset after entries that are skipped too, such as folders, so their long name does
            // not pass to the next file.
            longName.reset();
            hasPaxSize = false;
            if(regular) {
                name = stripDotSlash(name);
                // Compared after stripping, so "./a" and "a" count as the same name.
                if(!names.insert(name).second) malformed("two entries are named '" + name + "'");
                entries.push_back(TarEntry{name, std::vector<std::uint8_t>(data.begin(), data.end())});
            }
        }
        // Data is padded to whole blocks: 600 bytes advance by 1024. If the last padding is
        // missing, `pos` lands beyond the end, and the test at the top of the loop takes that as
        // the end of the archive.
        pos = dataStart + static_cast<std::size_t>((size + BLOCK - 1) / BLOCK * BLOCK);
    }
    return entries;
}

}  // namespace vnt::utility
