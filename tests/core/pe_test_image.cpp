#include "pe_test_image.h"

#include <cstddef>

namespace core::testing_pe {

namespace {
constexpr std::uint32_t kDataRva = 0x1000;
constexpr std::uint32_t kDataOffset = 0x400;
constexpr std::uint32_t kLoadConfigRva = 0x8000;
constexpr std::uint64_t kImageBase = 0x140000000;

void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size) {
    if (bytes.size() < at + static_cast<std::size_t>(size)) {
        bytes.resize(at + static_cast<std::size_t>(size), 0);
    }
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The data section, filled from its start; every place is an RVA.
class Data {
public:
    std::uint32_t Reserve(std::size_t count) {
        const auto rva = static_cast<std::uint32_t>(kDataRva + fBytes.size());
        fBytes.resize(fBytes.size() + count, 0);
        return rva;
    }
    void Set(std::uint32_t rva, std::uint64_t value, int size) { Put(fBytes, rva - kDataRva, value, size); }
    std::uint32_t Name(const std::string& text, std::size_t hint_bytes = 0) {
        const std::uint32_t rva = Reserve(hint_bytes + text.size() + 1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            fBytes[rva - kDataRva + hint_bytes + i] = static_cast<std::uint8_t>(text[i]);
        }
        return rva;
    }
    // A thunk array naming the functions, ending with zero.
    std::uint32_t Thunks(const std::vector<std::string>& functions, bool is_64bit) {
        const int width = is_64bit ? 8 : 4;
        std::vector<std::uint64_t> values;
        for (std::size_t i = 0; i < functions.size(); ++i) {
            const std::uint64_t by_ordinal = std::uint64_t{1} << (width * 8 - 1);
            values.push_back(functions[i].empty() ? by_ordinal | (i + 1) : Name(functions[i], 2));
        }
        const std::uint32_t table = Reserve((values.size() + 1) * static_cast<std::size_t>(width));
        for (std::size_t i = 0; i < values.size(); ++i) {
            Set(static_cast<std::uint32_t>(table + i * static_cast<std::size_t>(width)), values[i], width);
        }
        return table;
    }
    const std::vector<std::uint8_t>& Bytes() const { return fBytes; }

private:
    std::vector<std::uint8_t> fBytes;
};
}  // namespace

std::vector<std::uint8_t> BuildImage(const ImageSpec& spec) {
    Data data;
    const std::size_t end = spec.unterminated ? 0 : 1;
    const std::uint32_t imports = data.Reserve((spec.static_imports.size() + end) * 20);
    for (std::size_t i = 0; i < spec.static_imports.size(); ++i) {
        const std::uint32_t at = static_cast<std::uint32_t>(imports + i * 20);
        data.Set(at, data.Thunks(spec.static_imports[i].functions, spec.is_64bit), 4);
        data.Set(at + 12, data.Name(spec.static_imports[i].name), 4);
        data.Set(at + 16, data.Thunks(spec.static_imports[i].functions, spec.is_64bit), 4);
    }
    const std::uint32_t delays = data.Reserve((spec.delay_imports.size() + end) * 32);
    for (std::size_t i = 0; i < spec.delay_imports.size(); ++i) {
        const std::uint32_t at = static_cast<std::uint32_t>(delays + i * 32);
        data.Set(at, 1, 4);  // offsets from the image base
        data.Set(at + 4, data.Name(spec.delay_imports[i].name), 4);
        data.Set(at + 8, data.Reserve(8), 4);
        data.Set(at + 12, data.Thunks(spec.delay_imports[i].functions, spec.is_64bit), 4);
        data.Set(at + 16, data.Thunks(spec.delay_imports[i].functions, spec.is_64bit), 4);
    }
    const std::vector<std::uint8_t>& section = data.Bytes();
    const std::uint32_t data_size = static_cast<std::uint32_t>((section.size() + 0x1FF) & ~std::size_t{0x1FF});

    std::vector<std::uint8_t> image(kDataOffset, 0);
    image[0] = 'M';
    image[1] = 'Z';
    Put(image, 0x3C, 0x80, 4);
    Put(image, 0x80, 0x00004550, 4);
    const bool with_config = spec.load_config_size.has_value();
    Put(image, 0x84, spec.is_64bit ? 0x8664 : 0x014C, 2);
    Put(image, 0x86, with_config ? 2 : 1, 2);
    const std::uint32_t optional_size = spec.is_64bit ? 240 : 224;
    Put(image, 0x94, optional_size, 2);
    Put(image, 0x96, 0x0022, 2);
    const std::size_t optional_at = 0x98;
    Put(image, optional_at, spec.is_64bit ? 0x020B : 0x010B, 2);
    if (spec.is_64bit) {
        Put(image, optional_at + 24, kImageBase, 8);
    } else {
        Put(image, optional_at + 28, 0x400000, 4);
    }
    const std::size_t directories = optional_at + (spec.is_64bit ? 112 : 96);
    Put(image, directories - 4, 16, 4);
    if (!spec.static_imports.empty() || spec.unterminated) {
        Put(image, directories + 1 * 8, imports, 4);
        Put(image, directories + 1 * 8 + 4, (spec.static_imports.size() + end) * 20, 4);
    }
    if (!spec.delay_imports.empty()) {
        Put(image, directories + 13 * 8, delays, 4);
        Put(image, directories + 13 * 8 + 4, (spec.delay_imports.size() + end) * 32, 4);
    }
    const std::size_t sections = optional_at + optional_size;
    const char name[] = ".data";
    for (std::size_t i = 0; i < sizeof name - 1; ++i) {
        image[sections + i] = static_cast<std::uint8_t>(name[i]);
    }
    Put(image, sections + 8, section.size(), 4);
    Put(image, sections + 12, kDataRva, 4);
    Put(image, sections + 16, data_size, 4);
    Put(image, sections + 20, kDataOffset, 4);
    image.resize(kDataOffset + data_size, 0);
    std::copy(section.begin(), section.end(), image.begin() + kDataOffset);

    if (with_config) {
        const std::size_t header = sections + 40;
        for (std::size_t i = 0; kTestLoadConfigSection[i] != 0; ++i) {
            image[header + i] = static_cast<std::uint8_t>(kTestLoadConfigSection[i]);
        }
        const std::size_t offset = image.size();
        Put(image, header + 8, 0x100, 4);
        Put(image, header + 12, kLoadConfigRva, 4);
        Put(image, header + 16, 0x200, 4);
        Put(image, header + 20, offset, 4);
        image.resize(offset + 0x200, 0);
        Put(image, offset, *spec.load_config_size, 4);
        Put(image, offset + (spec.is_64bit ? 0x4E : 0x36), spec.dependent_load_flags, 2);
        if (spec.load_config_directory) {
            Put(image, directories + 10 * 8, kLoadConfigRva, 4);
            Put(image, directories + 10 * 8 + 4, *spec.load_config_size, 4);
        }
    }
    return image;
}

}  // namespace core::testing_pe
