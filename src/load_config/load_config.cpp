// The image's load configuration, linked into every program: its
// DependentLoadFlags make Windows (10 1607 and later) look for the DLLs the
// program imports in the system folder only, never beside the program, where
// a download folder may hold anything under a system DLL's name.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

// The load configuration up to the fields that the loader reads from an image
// without exception handler tables of its own (the headers name the flags
// field "Reserved1"). A pointer-sized field is 4 or 8 bytes with the image.
struct LoadConfig {
    std::uint32_t size;
    std::uint32_t time_date_stamp;
    std::uint16_t major_version;
    std::uint16_t minor_version;
    std::uint32_t global_flags_clear;
    std::uint32_t global_flags_set;
    std::uint32_t critical_section_default_timeout;
    std::uintptr_t decommit_free_block_threshold;
    std::uintptr_t decommit_total_free_threshold;
    std::uintptr_t lock_prefix_table;
    std::uintptr_t maximum_allocation_size;
    std::uintptr_t virtual_memory_threshold;
#ifdef _WIN64
    std::uintptr_t process_affinity_mask;
    std::uint32_t process_heap_flags;
#else
    std::uint32_t process_heap_flags;
    std::uintptr_t process_affinity_mask;
#endif
    std::uint16_t csd_version;
    std::uint16_t dependent_load_flags;
    std::uintptr_t edit_list;
    std::uintptr_t security_cookie;
    std::uintptr_t se_handler_table;
    std::uintptr_t se_handler_count;
};

static_assert(offsetof(LoadConfig, dependent_load_flags) == (sizeof(void*) == 8 ? 0x4E : 0x36));
static_assert(offsetof(LoadConfig, dependent_load_flags) ==
              offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1));
static_assert(sizeof(LoadConfig) == sizeof(IMAGE_LOAD_CONFIG_DIRECTORY));

}  // namespace

// The name the loader's directory is conventionally given; the build points
// the directory at the section (pe_tool mark-load-config).
extern "C" __attribute__((section(".loadcfg"), used)) const LoadConfig _load_config_used = {
    sizeof(LoadConfig), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, LOAD_LIBRARY_SEARCH_SYSTEM32, 0, 0, 0, 0};
