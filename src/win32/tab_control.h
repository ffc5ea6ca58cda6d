#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "win32/panel.h"
#include "win32/window.h"

namespace ui {

// Tabs with one page each; the page of the selected tab is the one shown.
class TabControl : public Window {
public:
    void Create(HWND parent);
    // Adds a tab and returns its page, a container for the tab's controls.
    Panel& AddPage(std::u16string_view caption);

    int TabIndex() const;
    // Selects a tab from code (OnChange does not run).
    void SetTabIndex(int index);
    int PageCount() const { return static_cast<int>(fPages.size()); }
    Panel& Page(int index) { return *fPages.at(static_cast<size_t>(index)); }

    // Fits the pages into the tab control's display area.
    void LayoutPages();

    std::function<void()> OnChange;

protected:
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void ShowSelectedPage();

    std::vector<std::unique_ptr<Panel>> fPages;
};

}  // namespace ui
