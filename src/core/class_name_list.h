#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_compare.h"

namespace core {

// A set of window class names kept sorted case-insensitively. A name equal to
// one already present except for case is not added again.
class ClassNameList {
public:
    // Far beyond any real rule list (a desktop has a few hundred classes),
    // low enough that a hostile settings file loads in a blink: names past it
    // are not taken.
    static constexpr std::size_t kMaxNames = 65536;

    explicit ClassNameList(TextCompare compare) : fCompare(compare) {}

    // False when the name (in any case) is already present, or the list is full.
    bool Add(std::u16string_view name);
    bool Contains(std::u16string_view name) const;
    void Clear() { fItems.clear(); }

    // Replaces the entries by the lines of text (split at CR LF, CR or LF; a
    // final line break does not start another entry; an empty line is an
    // entry), the first kMaxNames of them; of names equal but for case the
    // first one stays.
    void SetText(std::u16string_view text);
    // Every entry followed by CR LF, the last one too; empty for no entries.
    std::u16string Text() const;

    std::span<const std::u16string> Items() const { return fItems; }
    size_t Count() const { return fItems.size(); }

    bool operator==(const ClassNameList& other) const { return fItems == other.fItems; }

private:
    // Index of the first entry not ordered before name.
    size_t LowerBound(std::u16string_view name) const;

    TextCompare fCompare;
    std::vector<std::u16string> fItems;
};

}  // namespace core
