// The version-block reader on POSIX: the block in a section of its own of an ELF file.

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/os.h"

namespace Quillet::os {

namespace {
namespace fixed_version {

// The section in which the shared library carries its version block (see entry_posix.cpp).
constexpr char kSectionName[] = ".quillet_version";
// A bound on the section table walked, far above what any linker writes.
constexpr std::size_t kMaxSections = std::size_t{1} << 20;

bool ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size) noexcept {
    auto* bytes = static_cast<char*>(out);
    while (size > 0) {
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
        ssize_t count = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
        offset += static_cast<std::uint64_t>(count);
    }
    return true;
}

template <class Header, class Section>
bool FindBlock(int fd, ULong (&block)[13]) noexcept {
    Header header;
    if (!ReadAt(fd, 0, &header, sizeof header)) return false;
    if (header.e_shoff == 0 || header.e_shentsize != sizeof(Section)) return false;
    auto readSection = [&](std::size_t index, Section& out) {
        return ReadAt(fd, header.e_shoff + std::uint64_t{index} * sizeof(Section), &out,
                      sizeof out);
    };
    // Section 0 holds the count and the index of the names when they do not fit the header.
    Section first;
    if (!readSection(0, first)) return false;
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t namesIndex =
        header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    if (count > kMaxSections || namesIndex >= count) return false;
    Section names;
    if (!readSection(namesIndex, names) || names.sh_type != SHT_STRTAB) return false;

    for (std::size_t i = 1; i < count; ++i) {
        Section section;
        if (!readSection(i, section)) return false;
        if (section.sh_type != SHT_PROGBITS || section.sh_size < sizeof block) continue;
        if (section.sh_name >= names.sh_size ||
            names.sh_size - section.sh_name < sizeof kSectionName) {
            continue;
        }
        char name[sizeof kSectionName];
        if (!ReadAt(fd, names.sh_offset + section.sh_name, name, sizeof name) ||
            std::memcmp(name, kSectionName, sizeof name) != 0) {
            continue;
        }
        ULong found[13];
        if (!ReadAt(fd, section.sh_offset, found, sizeof found)) return false;
        std::memcpy(block, found, sizeof found);
        return true;
    }
    return false;
}

}  // namespace fixed_version
}  // namespace

// The block lies in a section of its own of an ELF file of this machine's byte order.
bool ReadFixedVersion(const char* path, ULong (&block)[13]) noexcept {
    if (!path) return false;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr unsigned char kNativeData =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    unsigned char ident[EI_NIDENT];
    bool found = false;
    if (fixed_version::ReadAt(fd, 0, ident, sizeof ident) &&
        std::memcmp(ident, ELFMAG, SELFMAG) == 0 && ident[EI_DATA] == kNativeData) {
        if (ident[EI_CLASS] == ELFCLASS64) {
            found = fixed_version::FindBlock<Elf64_Ehdr, Elf64_Shdr>(fd, block);
        } else if (ident[EI_CLASS] == ELFCLASS32) {
            found = fixed_version::FindBlock<Elf32_Ehdr, Elf32_Shdr>(fd, block);
        }
    }
    ::close(fd);
    return found;
}

}  // namespace Quillet::os
