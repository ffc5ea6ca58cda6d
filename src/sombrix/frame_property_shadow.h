#pragma once

#include <cstdint>
#include <functional>

#include "core/shadow_bitmap.h"
#include "core/shadow_page.h"
#include "win32/button.h"
#include "win32/color_dialog.h"
#include "win32/color_swatch.h"
#include "win32/combo_box.h"
#include "win32/edit.h"
#include "win32/frame.h"
#include "win32/label.h"
#include "win32/paint_box.h"
#include "win32/trackbar.h"

namespace sombrix {

// The "影" page: the look of the shadow, with a live sample of the active and
// the inactive shadow. Its values live in its controls; writing a property
// updates them without redrawing the sample or raising OnChanged, every user
// edit redraws the sample and then raises OnChanged.
class TFrameProperty_Shadow : public ui::Frame {
public:
    // sample_back_color is the settings' sample background, which the page
    // reads for the sample and writes when the user picks or resets it.
    TFrameProperty_Shadow(HWND parent, std::uint32_t& sample_back_color);
    ~TFrameProperty_Shadow() override;

    int ShadowSize() const { return TBSize.Position(); }
    void SetShadowSize(int value);
    // -1 when the style list has no selection.
    int ShadowMode() const { return CBShadowMode.ItemIndex(); }
    void SetShadowMode(int value);
    int InnerShift() const { return TBInnerShift.Position(); }
    void SetInnerShift(int value);
    int Sigmoid() const { return TBSigmoid.Position(); }
    void SetSigmoid(int value);
    int ShowDelay() const { return TBShowDelay.Position(); }
    void SetShowDelay(int value);
    int ShowDuration() const { return TBShowDuration.Position(); }
    void SetShowDuration(int value);
    // ARGB: the swatch's colour with the opacity bar as alpha.
    std::uint32_t ShadowColor() const;
    void SetShadowColor(std::uint32_t value);
    std::uint32_t ShadowColorF() const;
    void SetShadowColorF(std::uint32_t value);

    // Every property at once.
    core::ShadowPageValues Values() const;

    // Redraws both samples from the controls and repaints them.
    void DrawSample();

    std::function<void()> OnChanged;

    // The controls, for the tests that drive the page as a user does.
    ui::Edit ESize, EInnerShift, ESigmoid, EShowDelay, EShowDuration, EShadowF, EShadow;
    ui::TrackBar TBSize, TBInnerShift, TBSigmoid, TBShowDelay, TBShowDuration, TBShadowF, TBShadow;
    ui::ComboBox CBShadowMode;
    ui::ColorSwatch ShapeShadowF, ShapeShadow;
    ui::PaintBox PBSampleF, PBSample;
    ui::Button BtnReset;

private:
    // One number: the edit and the bar that always show the same value.
    struct NumberRow {
        ui::Edit& Edit;
        ui::TrackBar& Bar;
    };

    void CreateNumberRow(NumberRow row, core::PageRange range, int page, int tick_every);
    void SetNumber(NumberRow row, int value);
    void SetShadowColorOf(ui::ColorSwatch& swatch, NumberRow opacity, std::uint32_t value);
    void SyncEditToBar(NumberRow row);
    void TrackBarChange(NumberRow row);
    void CBShadowModeChange();
    void PickSwatchColor(ui::ColorSwatch& swatch);
    void PBSampleFMouseDown();
    void BtnResetClick();
    void NotifyChanged();
    void PaintSample(HDC dc, const RECT& client, const core::Bitmap& sample) const;
    void Layout(int width, int height) override;

    std::uint32_t& fSampleBackColor;
    bool fNoEvent = false;
    core::Bitmap fBmpSample;
    core::Bitmap fBmpSampleF;
    ui::ColorDialog ColorDialog1;

    ui::Label LSize, Label5, Label6, Label7, Label9, Label10, Label3, Label1, Label2, Label4, Label8;
};

}  // namespace sombrix
