/*
 * Folds capitals to small letters one UTF-16 code unit at a time, so the length never changes.
 * FoldCharBasic picks a block by range and hands Latin, Greek and Cyrillic to their own functions;
 * these use fixed distances, alternating pairs or single mappings. A character outside the handled
 * ranges, surrogates included, comes back unchanged.
 */
#include "core/text_fold.h"

namespace core {

namespace {

constexpr bool Within(char16_t c, char16_t first, char16_t last) noexcept {
    return c >= first && c <= last;
}

constexpr char16_t Plus(char16_t c, int delta) noexcept {
    return static_cast<char16_t>(c + delta);
}

// In a run of pairs, capital then small letter: the capitals sit at even code
// points when the run starts at an even one, at odd ones otherwise.
constexpr char16_t PairToSmall(char16_t c, char16_t run_start) noexcept {
    // With run_start 0x139, 0x139 is odd too and becomes 0x13A, while 0x13A stays.
    return (c & 1) == (run_start & 1) ? Plus(c, 1) : c;
}

constexpr char16_t FoldLatin(char16_t c) noexcept {
    if (Within(c, 0xC0, 0xDE)) {
        // 0xD7 is the multiplication sign, in the middle of the capitals.
        return c == 0xD7 ? c : Plus(c, 0x20);
    }
    if (c == 0x130) {
        return u'i';
    }
    if (c == 0x178) {
        return 0xFF;
    }
    // The gaps leave out characters that break the pairing, such as 0x131, 0x138 and 0x149; after
    // 0x138 the capitals move to odd code points.
    if (Within(c, 0x100, 0x12F) || Within(c, 0x132, 0x137) || Within(c, 0x14A, 0x177)) {
        return PairToSmall(c, 0x100);
    }
    if (Within(c, 0x139, 0x148) || Within(c, 0x179, 0x17E)) {
        return PairToSmall(c, 0x139);
    }
    return c;
}

constexpr char16_t FoldGreek(char16_t c) noexcept {
    if (Within(c, 0x391, 0x3AB)) {
        return c == 0x3A2 ? c : Plus(c, 0x20);  // U+03A2 is unassigned
    }
    if (Within(c, 0x370, 0x373) || c == 0x376 || Within(c, 0x3D8, 0x3EF)) {
        return PairToSmall(c, 0x370);
    }
    // Capitals whose small letters lie at irregular distances. Final sigma (0x3C2) has no case
    // here and stays distinct from 0x3C3.
    switch (c) {
        case 0x37F:
            return 0x3F3;
        case 0x386:
            return 0x3AC;
        case 0x388:
        case 0x389:
        case 0x38A:
            return Plus(c, 0x25);
        case 0x38C:
            return 0x3CC;
        case 0x38E:
        case 0x38F:
            return Plus(c, 0x3F);
        case 0x3CF:
            return 0x3D7;
        case 0x3F4:
            return 0x3B8;
        case 0x3F7:
        case 0x3FA:
            return Plus(c, 1);
        case 0x3F9:
            return 0x3F2;
        case 0x3FD:
        case 0x3FE:
        case 0x3FF:
            return Plus(c, -0x82);
        default:
            return c;
    }
}

constexpr char16_t FoldCyrillic(char16_t c) noexcept {
    if (Within(c, 0x400, 0x40F)) {
        return Plus(c, 0x50);
    }
    if (Within(c, 0x410, 0x42F)) {
        return Plus(c, 0x20);
    }
    // This capital's small letter sits after the pairs that follow it, which is why their run
    // starts at the odd 0x4C1.
    if (c == 0x4C0) {
        return 0x4CF;
    }
    if (Within(c, 0x4C1, 0x4CE)) {
        return PairToSmall(c, 0x4C1);
    }
    // All three runs start at even code points, so one start serves them; 0x482 to 0x489 are
    // skipped as they are no letters.
    if (Within(c, 0x460, 0x481) || Within(c, 0x48A, 0x4BF) || Within(c, 0x4D0, 0x52F)) {
        return PairToSmall(c, 0x460);
    }
    return c;
}

}  // namespace

char16_t FoldCharBasic(char16_t c) noexcept {
    if (c < 0x80) {
        return Within(c, u'A', u'Z') ? Plus(c, 0x20) : c;
    }
    if (c < 0x180) {
        return FoldLatin(c);
    }
    if (Within(c, 0x370, 0x3FF)) {
        return FoldGreek(c);
    }
    if (Within(c, 0x400, 0x52F)) {
        return FoldCyrillic(c);
    }
    // The fullwidth Latin capitals, 0x20 below their small forms.
    return Within(c, 0xFF21, 0xFF3A) ? Plus(c, 0x20) : c;
}

void FoldCaseBasic(std::u16string_view text, std::u16string& folded) {
    // Resizing comes before reading, so text must not view a part of folded.
    folded.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        folded[i] = FoldCharBasic(text[i]);
    }
}

}  // namespace core
