#pragma once

#include <cstdint>
#include <functional>

#include "core/shadow_bitmap.h"
#include "core/shadow_page.h"
#include "win32/button.h"
#include "win32/check_box.h"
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
// the inactive shadow. Its values live in its controls; SetValues updates
// them without redrawing the sample or raising OnChanged, every user edit
// redraws the sample and then raises OnChanged.
class TFrameProperty_Shadow : public ui::Frame {
public:
    // sample_back_color is the settings' sample background, which the page
    // reads for the sample and writes when the user picks or resets it.
    TFrameProperty_Shadow(HWND parent, std::uint32_t& sample_back_color);
    ~TFrameProperty_Shadow() override;

    // What the controls show. A mode the style list does not offer reads as
    // core::kNoShadowMode.
    core::ShadowPageValues Values() const;
    // Puts values into the controls, each bar clamping its own. Silent: no
    // redraw, no OnChanged.
    void SetValues(const core::ShadowPageValues& values);

    // Redraws both samples from the controls and repaints them.
    void DrawSample();

    std::function<void()> OnChanged;

private:
    // The tests drive the page through its controls, as a user does.
    friend class ShadowPageProbe;

    // One number: the edit and the bar that always show the same value.
    struct NumberRow {
        ui::Edit& Edit;
        ui::TrackBar& Bar;
    };

    // Numbers that may be negative take a minus sign in their edit.
    void CreateNumberRow(NumberRow row, core::PageRange range, int page, int tick_every);
    // Both leave fNoEvent to their caller, SetValues.
    void SetNumber(NumberRow row, int value);
    void SetShadowColorOf(ui::ColorSwatch& swatch, NumberRow opacity, std::uint32_t value);
    void SyncEditToBar(NumberRow row);
    void TrackBarChange(NumberRow row);
    void CBShadowModeChange();
    void CBPauseFullScreenClick();
    void PickSwatchColor(ui::ColorSwatch& swatch);
    void PBSampleFMouseDown();
    void BtnResetClick();
    void NotifyChanged();
    void Layout(int width, int height) override;

    std::uint32_t& fSampleBackColor;
    bool fNoEvent = false;
    core::Bitmap fBmpSample;
    core::Bitmap fBmpSampleF;
    // The colour picker behind both swatches and the sample's background.
    ui::ColorDialog ColorDialog1;

    ui::Edit ESize, EInnerShift, ESigmoid, EShowDelay, EShowDuration, EShadowF, EShadow, EOffsetX, EOffsetY;
    ui::TrackBar TBSize, TBInnerShift, TBSigmoid, TBShowDelay, TBShowDuration, TBShadowF, TBShadow, TBOffsetX,
        TBOffsetY;
    ui::ComboBox CBShadowMode;
    ui::ColorSwatch ShapeShadowF, ShapeShadow;
    ui::PaintBox PBSampleF, PBSample;
    ui::Button BtnReset;
    // "全画面のプログラムの使用中は一時停止", beside the reset button.
    ui::CheckBox CBPauseFullScreen;
    // The captions, by the design's numbers: LSize "サイズ", Label5 "スタイル",
    // Label6 "内側から描く", Label7 "シグモイド係数", Label9 "表示ディレイ(ms)",
    // Label10 "もやっと期間(ms)", Label3 "アクティブ色" with Label1 its
    // "透明度：", Label2 "非アクティブ色" with Label4 its "透明度：", Label8 "サンプル".
    ui::Label LSize, Label5, Label6, Label7, Label9, Label10, Label3, Label1, Label2, Label4, Label8;
    // "横のずれ" and "縦のずれ": where the shadow falls, below the inner shift.
    ui::Label LOffsetX, LOffsetY;
};

}  // namespace sombrix
