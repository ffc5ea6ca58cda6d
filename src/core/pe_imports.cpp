#include "core/pe_imports.h"

#include "core/pe_image.h"

namespace core {

namespace {
constexpr std::size_t kImportDirectory = 1;
constexpr std::size_t kLoadConfigDirectory = 10;
constexpr std::size_t kDelayImportDirectory = 13;
constexpr std::uint32_t kImportDescriptorSize = 20;
constexpr std::uint32_t kDelayDescriptorSize = 32;
// Far beyond any real image; a table without its terminating entry stops here.
constexpr std::uint32_t kMaxDlls = 4096;
constexpr std::uint32_t kMaxFunctions = 65536;
// Where DependentLoadFlags lies in the load configuration of each layout.
constexpr std::uint32_t kDependentLoadFlagsPe32 = 0x36;
constexpr std::uint32_t kDependentLoadFlagsPe32Plus = 0x4E;

// The names of the functions a name table (a thunk array ending with zero) imports.
std::optional<std::vector<std::string>> FunctionNames(const PeImage& image, std::uint64_t table) {
    const int width = image.Is64Bit() ? 8 : 4;
    const std::uint64_t by_ordinal = std::uint64_t{1} << (width * 8 - 1);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < kMaxFunctions; ++i) {
        const auto thunk = image.ReadAt(table + std::uint64_t{i} * static_cast<std::uint64_t>(width), width);
        if (!thunk) {
            return std::nullopt;
        }
        if (*thunk == 0) {
            return names;
        }
        if (*thunk & by_ordinal) {
            continue;
        }
        // A hint (2 bytes), then the name.
        auto name = image.NameAt((*thunk & 0x7FFFFFFF) + 2);
        if (!name) {
            return std::nullopt;
        }
        names.push_back(std::move(*name));
    }
    return std::nullopt;
}

std::optional<std::vector<ImportedDll>> StaticImports(const PeImage& image) {
    const auto directory = image.DataDirectory(kImportDirectory);
    std::vector<ImportedDll> dlls;
    if (directory.rva == 0) {
        return dlls;
    }
    for (std::uint32_t i = 0; i < kMaxDlls; ++i) {
        const std::uint64_t at = directory.rva + std::uint64_t{i} * kImportDescriptorSize;
        const auto names_table = image.ReadAt(at, 4);
        const auto name_rva = image.ReadAt(at + 12, 4);
        const auto address_table = image.ReadAt(at + 16, 4);
        if (!names_table || !name_rva || !address_table) {
            return std::nullopt;
        }
        if (*name_rva == 0 && *address_table == 0) {
            return dlls;
        }
        auto name = image.NameAt(*name_rva);
        // Without a name table the address table still holds the names on disk.
        auto functions = FunctionNames(image, *names_table != 0 ? *names_table : *address_table);
        if (!name || !functions) {
            return std::nullopt;
        }
        dlls.push_back(ImportedDll{std::move(*name), std::move(*functions)});
    }
    return std::nullopt;
}

std::optional<std::vector<ImportedDll>> DelayImports(const PeImage& image) {
    const auto directory = image.DataDirectory(kDelayImportDirectory);
    std::vector<ImportedDll> dlls;
    if (directory.rva == 0) {
        return dlls;
    }
    for (std::uint32_t i = 0; i < kMaxDlls; ++i) {
        const std::uint64_t at = directory.rva + std::uint64_t{i} * kDelayDescriptorSize;
        const auto attributes = image.ReadAt(at, 4);
        const auto name_at = image.ReadAt(at + 4, 4);
        const auto names_table = image.ReadAt(at + 16, 4);
        if (!attributes || !name_at || !names_table) {
            return std::nullopt;
        }
        if (*name_at == 0) {
            return dlls;
        }
        // The oldest linkers stored addresses, not offsets from the image base.
        const bool addresses = (*attributes & 1) == 0;
        const std::uint64_t base = addresses ? image.ImageBase() : 0;
        if (*name_at < base || *names_table < base) {
            return std::nullopt;
        }
        auto name = image.NameAt(*name_at - base);
        auto functions = FunctionNames(image, *names_table - base);
        if (!name || !functions) {
            return std::nullopt;
        }
        dlls.push_back(ImportedDll{std::move(*name), std::move(*functions)});
    }
    return std::nullopt;
}

std::optional<std::uint16_t> DependentLoadFlags(const PeImage& image) {
    const auto directory = image.DataDirectory(kLoadConfigDirectory);
    if (directory.rva == 0 || directory.size == 0) {
        return std::nullopt;
    }
    // The structure's own first field says how much of it there is.
    const auto size = image.ReadAt(directory.rva, 4);
    const std::uint32_t field = image.Is64Bit() ? kDependentLoadFlagsPe32Plus : kDependentLoadFlagsPe32;
    if (!size || *size < field + 2) {
        return std::nullopt;
    }
    const auto flags = image.ReadAt(std::uint64_t{directory.rva} + field, 2);
    return flags ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*flags)) : std::nullopt;
}
}  // namespace

std::optional<ImageImports> ReadImageImports(std::span<const std::uint8_t> file) {
    const auto image = PeImage::Parse(file);
    if (!image) {
        return std::nullopt;
    }
    auto static_imports = StaticImports(*image);
    auto delay_imports = DelayImports(*image);
    if (!static_imports || !delay_imports) {
        return std::nullopt;
    }
    return ImageImports{image->Is64Bit(), std::move(*static_imports), std::move(*delay_imports),
                        DependentLoadFlags(*image)};
}

}  // namespace core
