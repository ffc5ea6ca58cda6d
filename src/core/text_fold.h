#pragma once

#include <string>
#include <string_view>

namespace core {

// Folds a text for a search that ignores case: folded receives text with
// every capital replaced by its small letter, so that two texts that differ
// only in case fold alike. folded is overwritten and keeps its storage: a
// caller that folds into the same string each time allocates only when a
// text is longer than any before. text and folded must not overlap. The
// program injects the platform's fold, which knows every script; the core
// never assumes a locale of its own.
using TextFold = void (*)(std::u16string_view text, std::u16string& folded);

// Portable fallback for the native tests and fuzzing. Maps one code unit to
// one, so the folded text is as long as the text, and folds exactly these
// capitals to their small letters:
// - ASCII A-Z;
// - Latin-1 U+00C0-U+00DE but U+00D7 (the multiplication sign);
// - Latin Extended-A U+0100-U+017F, each capital of a pair to its small
//   letter; U+0178 (Y with diaeresis) to U+00FF, U+0130 (I with dot above)
//   to plain i; U+0131, U+0138, U+0149 and U+017F have no capital and stay;
// - Greek and Coptic U+0370-U+03FF, every capital that has a small letter
//   (U+03F4, capital theta symbol, to U+03B8); final sigma stays as it is,
//   as lower-casing leaves it;
// - Cyrillic U+0400-U+042F, and the capitals of the pairs U+0460-U+0481,
//   U+048A-U+04FF and U+0500-U+052F (U+04C0, palochka, to U+04CF);
// - full-width Latin A-Z (U+FF21-U+FF3A).
// Everything else, Japanese included (it has no case), and both halves of
// a surrogate pair pass unchanged.
void FoldCaseBasic(std::u16string_view text, std::u16string& folded);

// One code unit as FoldCaseBasic folds it.
char16_t FoldCharBasic(char16_t c) noexcept;

}  // namespace core
