#include "core/settings_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/byte_stream.h"

namespace core {

namespace {
constexpr std::array<std::uint8_t, 3> kSignature = {0x73, 0x78, 0x03};  // "sx", 3
// Each version appends fields and moves none, so an older program reads
// the fields it knows from a newer file.
constexpr std::uint8_t kWrittenVersion = 2;

void ReadInt(ByteReader& in, std::int32_t& field) { in.ReadI32(field); }
void ReadWord(ByteReader& in, std::uint32_t& field) { in.ReadU32(field); }

// A hand-edited or damaged file cannot throw the shadow across the screen.
void ReadOffset(ByteReader& in, std::int32_t& field) {
    std::int32_t value = 0;
    if (in.ReadI32(value)) {
        field = std::clamp(value, -ShadowOffsetLimit, ShadowOffsetLimit);
    }
}

void ReadList(ByteReader& in, ClassNameList& list) {
    std::u16string text;
    // The list is replaced only after a successful read, so a text that is cut off leaves the old
    // list in place.
    if (ReadStreamString(in, text)) {
        list.SetText(text);
    }
}
}  // namespace

void DecodeSettings(std::span<const std::uint8_t> image, ShadowSettings& s) {
    ByteReader in(image);

    // Header bytes missing from a very short file keep these prepared values.
    std::array<std::uint8_t, 4> header = {kSignature[0], kSignature[1], kSignature[2], 0};
    in.ReadAvailable(header);
    if (header[0] != kSignature[0] || header[1] != kSignature[1] || header[2] != kSignature[2]) {
        return;
    }

    ReadInt(in, s.ShadowSize);
    ReadWord(in, s.ShadowColor);
    ReadWord(in, s.ShadowColorF);
    if (header[3] < 1) {
        return;
    }

    ReadWord(in, s.IncludeWStyle);
    ReadWord(in, s.IncludeWStyleEx);
    ReadWord(in, s.ExcludeWStyle);
    ReadWord(in, s.ExcludeWStyleEx);
    ReadWord(in, s.SampleBackColor);
    ReadInt(in, s.InnerShift);
    ReadInt(in, s.ShadowMode);
    ReadInt(in, s.Sigmoid);
    ReadInt(in, s.ShowDelay);
    ReadInt(in, s.ShowDuration);
    std::uint8_t auto_check = 0;
    if (in.ReadU8(auto_check)) {
        s.AutoCheck = auto_check != 0;
    }
    ReadList(in, s.IncludeClassNames);
    ReadList(in, s.ExcludeClassNames);
    // A version-1 file ends here; bytes after it are no fields of ours.
    if (header[3] < 2) {
        return;
    }

    ReadOffset(in, s.ShadowOffsetX);
    ReadOffset(in, s.ShadowOffsetY);
    std::uint8_t pause = 0;
    if (in.ReadU8(pause)) {
        s.PauseFullScreen = pause != 0;
    }
    ReadList(in, s.ExcludePrograms);
    ReadList(in, s.IncludePrograms);
}

std::vector<std::uint8_t> EncodeSettings(const ShadowSettings& s) {
    ByteWriter out;
    for (const auto b : kSignature) {
        out.WriteU8(b);
    }
    out.WriteU8(kWrittenVersion);
    out.WriteI32(s.ShadowSize);
    out.WriteU32(s.ShadowColor);
    out.WriteU32(s.ShadowColorF);
    out.WriteU32(s.IncludeWStyle);
    out.WriteU32(s.IncludeWStyleEx);
    out.WriteU32(s.ExcludeWStyle);
    out.WriteU32(s.ExcludeWStyleEx);
    out.WriteU32(s.SampleBackColor);
    out.WriteI32(s.InnerShift);
    out.WriteI32(s.ShadowMode);
    out.WriteI32(s.Sigmoid);
    out.WriteI32(s.ShowDelay);
    out.WriteI32(s.ShowDuration);
    out.WriteU8(s.AutoCheck ? 1 : 0);
    WriteStreamString(out, s.IncludeClassNames.Text());
    WriteStreamString(out, s.ExcludeClassNames.Text());
    out.WriteI32(s.ShadowOffsetX);
    out.WriteI32(s.ShadowOffsetY);
    out.WriteU8(s.PauseFullScreen ? 1 : 0);
    WriteStreamString(out, s.ExcludePrograms.Text());
    WriteStreamString(out, s.IncludePrograms.Text());
    return std::move(out).Bytes();
}

}  // namespace core
