#include "core/class_name_list.h"

#include <algorithm>

namespace core {

size_t ClassNameList::LowerBound(std::u16string_view name) const {
    const auto it = std::lower_bound(
        fItems.begin(), fItems.end(), name,
        [this](const std::u16string& item, std::u16string_view key) { return fCompare(item, key) < 0; });
    return static_cast<size_t>(it - fItems.begin());
}

bool ClassNameList::Add(std::u16string_view name) {
    const size_t at = LowerBound(name);
    if (fItems.size() >= kMaxNames || (at < fItems.size() && fCompare(fItems[at], name) == 0)) {
        return false;
    }
    fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(at), std::u16string(name));
    return true;
}

bool ClassNameList::Contains(std::u16string_view name) const {
    const size_t at = LowerBound(name);
    return at < fItems.size() && fCompare(fItems[at], name) == 0;
}

void ClassNameList::SetText(std::u16string_view text) {
    fItems.clear();
    size_t pos = 0;
    while (pos < text.size() && fItems.size() < kMaxNames) {
        size_t end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        fItems.emplace_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == u'\r') {
            ++pos;
        }
        if (pos < text.size() && text[pos] == u'\n') {
            ++pos;
        }
    }
    // Sorting once, then dropping repeats, keeps a long list from costing a
    // move of every later name per name. Stable: of equal names the first
    // one read stays, as adding them one by one would keep it.
    const auto before = [this](const std::u16string& a, const std::u16string& b) { return fCompare(a, b) < 0; };
    std::stable_sort(fItems.begin(), fItems.end(), before);
    const auto equal = [this](const std::u16string& a, const std::u16string& b) { return fCompare(a, b) == 0; };
    fItems.erase(std::unique(fItems.begin(), fItems.end(), equal), fItems.end());
}

std::u16string ClassNameList::Text() const {
    std::u16string text;
    for (const auto& item : fItems) {
        text += item;
        text += u"\r\n";
    }
    return text;
}

}  // namespace core
