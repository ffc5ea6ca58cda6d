#include "sombrix/frame_property_shadow.h"

#include "core/number_text.h"
#include "core/shadow_sample.h"
#include "core/text.h"
#include "sombrix/settings_page_font.h"
#include "win32/bitmap_paint.h"
#include "win32/registry.h"

namespace sombrix {

namespace {
// The design at 96 DPI.
constexpr int kMargin = 3;
constexpr int kRowHeight = 24;
constexpr int kSampleRowHeight = core::kSampleHeight;
constexpr int kLabelWidth = 126;
constexpr int kGap = 3;
constexpr int kNarrowEditWidth = 37;
constexpr int kWideEditWidth = 51;
constexpr int kComboWidth = 130;
constexpr int kSwatchWidth = 29;
constexpr int kOpacityLabelWidth = 60;
constexpr int kSampleGap = 15;
constexpr int kResetWidth = 90;
constexpr int kResetHeight = 25;
constexpr int kDefaultTickEvery = 32;
constexpr int kSizeTickEvery = 10;
constexpr int kOffsetTickEvery = 5;
}  // namespace

TFrameProperty_Shadow::TFrameProperty_Shadow(HWND parent, std::uint32_t& sample_back_color)
    : fSampleBackColor(sample_back_color),
      fBmpSample(core::kSampleWidth, core::kSampleHeight),
      fBmpSampleF(core::kSampleWidth, core::kSampleHeight) {
    CreateFrame(parent, kSettingsPageFontFace, kSettingsPageFontHeight);

    // In tab order, top to bottom.
    LSize.Create(Handle(), core::Text(core::TextId::ShadowPageSize));
    CreateNumberRow({ESize, TBSize}, core::kShadowSizeRange, 1, kSizeTickEvery);
    Label5.Create(Handle(), core::Text(core::TextId::ShadowPageStyle));
    CBShadowMode.Create(Handle());
    CBShadowMode.SetItems({core::Text(core::TextId::ShadowPageStyleSolid),
                           core::Text(core::TextId::ShadowPageStyleLinear),
                           core::Text(core::TextId::ShadowPageStyleSigmoid)});
    CBShadowMode.OnChange = [this] { CBShadowModeChange(); };
    Label6.Create(Handle(), core::Text(core::TextId::ShadowPageInnerShift));
    CreateNumberRow({EInnerShift, TBInnerShift}, core::kInnerShiftRange, 1, kDefaultTickEvery);
    LOffsetX.Create(Handle(), core::Text(core::TextId::ShadowPageOffsetX));
    CreateNumberRow({EOffsetX, TBOffsetX}, core::kShadowOffsetRange, 1, kOffsetTickEvery);
    LOffsetY.Create(Handle(), core::Text(core::TextId::ShadowPageOffsetY));
    CreateNumberRow({EOffsetY, TBOffsetY}, core::kShadowOffsetRange, 1, kOffsetTickEvery);
    Label7.Create(Handle(), core::Text(core::TextId::ShadowPageSigmoidFactor));
    CreateNumberRow({ESigmoid, TBSigmoid}, core::kSigmoidRange, 1, kDefaultTickEvery);
    Label9.Create(Handle(), core::Text(core::TextId::ShadowPageShowDelay));
    CreateNumberRow({EShowDelay, TBShowDelay}, core::kShowDelayRange, 100, kDefaultTickEvery);
    Label10.Create(Handle(), core::Text(core::TextId::ShadowPageFadeDuration));
    CreateNumberRow({EShowDuration, TBShowDuration}, core::kShowDurationRange, 100, kDefaultTickEvery);

    Label3.Create(Handle(), core::Text(core::TextId::ShadowPageActiveColor));
    ShapeShadowF.Create(Handle());
    ShapeShadowF.OnClick = [this] { PickSwatchColor(ShapeShadowF); };
    Label1.Create(Handle(), core::Text(core::TextId::ShadowPageOpacity));
    CreateNumberRow({EShadowF, TBShadowF}, core::kOpacityRange, 1, kDefaultTickEvery);
    Label2.Create(Handle(), core::Text(core::TextId::ShadowPageInactiveColor));
    ShapeShadow.Create(Handle());
    ShapeShadow.OnClick = [this] { PickSwatchColor(ShapeShadow); };
    Label4.Create(Handle(), core::Text(core::TextId::ShadowPageOpacity));
    CreateNumberRow({EShadow, TBShadow}, core::kOpacityRange, 1, kDefaultTickEvery);

    Label8.Create(Handle(), core::Text(core::TextId::ShadowPageSample));
    PBSampleF.Create(Handle(), /*focusable=*/true);
    // The samples are opaque; on a larger DPI each pixel grows as a block.
    PBSampleF.OnPaint = [this](HDC dc, const RECT& client) { ui::PaintBitmap(dc, client, fBmpSampleF); };
    PBSampleF.OnClick = [this] { PBSampleFMouseDown(); };
    PBSample.Create(Handle(), /*focusable=*/true);
    PBSample.OnPaint = [this](HDC dc, const RECT& client) { ui::PaintBitmap(dc, client, fBmpSample); };
    PBSample.OnClick = [this] { PBSampleFMouseDown(); };

    BtnReset.Create(Handle(), core::Text(core::TextId::ShadowPageReset));
    BtnReset.OnClick = [this] { BtnResetClick(); };
    CBPauseFullScreen.Create(Handle(), core::Text(core::TextId::ShadowPagePauseFullScreen));
    CBPauseFullScreen.OnClick = [this] { CBPauseFullScreenClick(); };

    ApplyFont();
}

// Destroyed here, in the body, because the controls, bitmaps and handlers are members and still
// exist until it returns.
TFrameProperty_Shadow::~TFrameProperty_Shadow() { Destroy(); }

void TFrameProperty_Shadow::CreateNumberRow(NumberRow row, core::PageRange range, int page, int tick_every) {
    row.Edit.Create(Handle());
    // A digits-only edit refuses the minus sign.
    row.Edit.SetNumbersOnly(range.Min >= 0);
    row.Bar.Create(Handle());
    row.Bar.SetRange(range.Min, range.Max);
    row.Bar.SetPageSize(page);
    row.Bar.SetTickFrequency(tick_every);
    // The design's text; the main window overwrites it when it loads the settings.
    row.Edit.SetText(core::DecimalText(row.Bar.Position()));
    row.Edit.OnChange = [this, row] { SyncEditToBar(row); };
    row.Bar.OnChange = [this, row] { TrackBarChange(row); };
}

// The text is taken from the bar and not from value, so an out-of-range value shows as the clamped
// one. Should setting the text run SyncEditToBar, the bar already stands there and nothing further
// happens.
void TFrameProperty_Shadow::SetNumber(NumberRow row, int value) {
    row.Bar.SetPosition(value);
    row.Edit.SetText(core::DecimalText(row.Bar.Position()));
}

// Splits a stored colour: the top byte is the opacity, the lower three the colour, whose red and
// blue trade places for the swatch. 0x80112233 gives opacity 128 and swatch colour 0x332211.
void TFrameProperty_Shadow::SetShadowColorOf(ui::ColorSwatch& swatch, NumberRow opacity, std::uint32_t value) {
    SetNumber(opacity, static_cast<int>(value >> 24));
    swatch.SetColor(core::SwapRedBlue(value & 0x00FFFFFF));
}

core::ShadowPageValues TFrameProperty_Shadow::Values() const {
    core::ShadowPageValues values;
    values.ShadowSize = TBSize.Position();
    values.ShadowMode = CBShadowMode.ItemIndex();  // CB_ERR (-1) is kNoShadowMode
    values.InnerShift = TBInnerShift.Position();
    values.Sigmoid = TBSigmoid.Position();
    values.ShowDelay = TBShowDelay.Position();
    values.ShowDuration = TBShowDuration.Position();
    values.ShadowOffsetX = TBOffsetX.Position();
    values.ShadowOffsetY = TBOffsetY.Position();
    values.ShadowColor = core::ShadowColorFromControls(ShapeShadow.Color(), TBShadow.Position());
    values.ShadowColorF = core::ShadowColorFromControls(ShapeShadowF.Color(), TBShadowF.Position());
    values.PauseFullScreen = CBPauseFullScreen.Checked();
    return values;
}

void TFrameProperty_Shadow::SetValues(const core::ShadowPageValues& values) {
    fNoEvent = true;
    SetNumber({ESize, TBSize}, values.ShadowSize);
    CBShadowMode.SetItemIndex(values.ShadowMode);  // out of range: no selection
    SetNumber({EInnerShift, TBInnerShift}, values.InnerShift);
    SetNumber({ESigmoid, TBSigmoid}, values.Sigmoid);
    SetNumber({EShowDelay, TBShowDelay}, values.ShowDelay);
    SetNumber({EShowDuration, TBShowDuration}, values.ShowDuration);
    SetNumber({EOffsetX, TBOffsetX}, values.ShadowOffsetX);
    SetNumber({EOffsetY, TBOffsetY}, values.ShadowOffsetY);
    SetShadowColorOf(ShapeShadow, {EShadow, TBShadow}, values.ShadowColor);
    SetShadowColorOf(ShapeShadowF, {EShadowF, TBShadowF}, values.ShadowColorF);
    CBPauseFullScreen.SetChecked(values.PauseFullScreen);
    fNoEvent = false;
}

void TFrameProperty_Shadow::SyncEditToBar(NumberRow row) {
    const int caret = row.Edit.SelStart();
    if (row.Edit.Text() == u"-") {
        return;  // the start of a negative number: the digits follow
    }
    if (const auto number = core::ParseDecimalText(row.Edit.Text())) {
        // The bar clamps it and runs its handler only when it really moves.
        row.Bar.SetPosition(*number);
        row.Edit.SetSelStart(caret);
    } else {
        // An empty or unreadable text: the bar's value comes back at once.
        row.Edit.SetText(core::DecimalText(row.Bar.Position()));
    }
}

// Reached by dragging the bar and, through SyncEditToBar, by typing, so both report the change
// from here. Typing 12 over 5 moves the bar to 12, and this writes 12 back; the bar then has no
// further move to make, which ends the loop.
void TFrameProperty_Shadow::TrackBarChange(NumberRow row) {
    if (fNoEvent) {
        return;
    }
    row.Edit.SetText(core::DecimalText(row.Bar.Position()));
    NotifyChanged();
}

void TFrameProperty_Shadow::CBShadowModeChange() {
    if (!fNoEvent) {
        NotifyChanged();
    }
}

void TFrameProperty_Shadow::CBPauseFullScreenClick() {
    if (!fNoEvent) {
        NotifyChanged();
    }
}

// The swatch and the chooser share one byte order, so no swap is needed here. Without a chosen
// colour nothing changes and nothing is reported.
void TFrameProperty_Shadow::PickSwatchColor(ui::ColorSwatch& swatch) {
    if (const auto chosen = ColorDialog1.Execute(Handle(), swatch.Color())) {
        swatch.SetColor(*chosen);
        NotifyChanged();
    }
}

// Serves both samples, which share one background. The stored colour has red and blue the other
// way round from the chooser, hence the conversion in each direction. The choice reaches the
// owner's settings at once, without waiting for Values to be read.
void TFrameProperty_Shadow::PBSampleFMouseDown() {
    if (const auto chosen = ColorDialog1.Execute(Handle(), core::SwapRedBlue(fSampleBackColor))) {
        fSampleBackColor = core::SampleBackColorFromChooser(*chosen);
        NotifyChanged();
    }
}

// The background is not part of the page values and is reset separately. Both come before the
// single NotifyChanged, so the samples are redrawn once, with every default in place.
void TFrameProperty_Shadow::BtnResetClick() {
    SetValues(core::ShadowPageValues{});
    fSampleBackColor = core::defaults::SampleBackColor;
    NotifyChanged();
}

void TFrameProperty_Shadow::NotifyChanged() {
    DrawSample();
    if (OnChanged) {
        OnChanged();
    }
}

// Uses the controls' current values, applied or not. When the system's colorization colour can't
// be read, 0 stands in. Both bitmaps are replaced before the repaints, since the paint handlers
// read these members.
void TFrameProperty_Shadow::DrawSample() {
    auto samples =
        core::DrawSample(Values(), fSampleBackColor, ui::ReadDwmColorizationColor().value_or(0));
    fBmpSample = std::move(samples.Sample);
    fBmpSampleF = std::move(samples.SampleF);
    PBSample.Repaint();
    PBSampleF.Repaint();
}

void TFrameProperty_Shadow::Layout(int width, int /*height*/) {
    const int margin = Scale(kMargin);
    const int row_height = Scale(kRowHeight);
    const int label_width = Scale(kLabelWidth);
    const int gap = Scale(kGap);
    const int right = width - margin;
    int top = margin;

    // A row: the label at the left, the controls placed by place(x, top).
    const auto next_row = [&](ui::Label* label, int height) {
        const int row_top = top;
        if (label) {
            label->SetBounds(margin, row_top, label_width, height);
        }
        top += height + 2 * margin;
        return row_top;
    };
    // A bar also takes the row's margins: its tick marks need the room.
    const auto place_bar = [&](ui::TrackBar& bar, int x, int row_top) {
        bar.SetBounds(x, row_top - margin, std::max(0, right - x), row_height + 2 * margin);
    };
    const auto number_row = [&](ui::Label& label, ui::Edit& edit, ui::TrackBar& bar, int edit_width) {
        const int row_top = next_row(&label, row_height);
        int x = margin + label_width;
        edit.SetBounds(x, row_top, Scale(edit_width), row_height);
        x += Scale(edit_width) + gap;
        place_bar(bar, x, row_top);
    };
    const auto color_row = [&](ui::Label& label, ui::ColorSwatch& swatch, ui::Label& opacity, ui::Edit& edit,
                               ui::TrackBar& bar) {
        const int row_top = next_row(&label, row_height);
        int x = margin + label_width;
        swatch.SetBounds(x, row_top, Scale(kSwatchWidth), row_height);
        x += Scale(kSwatchWidth) + gap;
        opacity.SetBounds(x, row_top, Scale(kOpacityLabelWidth), row_height);
        x += Scale(kOpacityLabelWidth);
        edit.SetBounds(x, row_top, Scale(kNarrowEditWidth), row_height);
        x += Scale(kNarrowEditWidth) + gap;
        place_bar(bar, x, row_top);
    };

    number_row(LSize, ESize, TBSize, kNarrowEditWidth);
    const int mode_top = next_row(&Label5, row_height);
    CBShadowMode.SetBounds(margin + label_width, mode_top, Scale(kComboWidth), row_height);
    number_row(Label6, EInnerShift, TBInnerShift, kNarrowEditWidth);
    number_row(LOffsetX, EOffsetX, TBOffsetX, kNarrowEditWidth);
    number_row(LOffsetY, EOffsetY, TBOffsetY, kNarrowEditWidth);
    number_row(Label7, ESigmoid, TBSigmoid, kNarrowEditWidth);
    number_row(Label9, EShowDelay, TBShowDelay, kWideEditWidth);
    number_row(Label10, EShowDuration, TBShowDuration, kWideEditWidth);
    color_row(Label3, ShapeShadowF, Label1, EShadowF, TBShadowF);
    color_row(Label2, ShapeShadow, Label4, EShadow, TBShadow);

    const int sample_height = Scale(kSampleRowHeight);
    const int sample_top = next_row(&Label8, sample_height);
    const int sample_width = Scale(core::kSampleWidth);
    PBSampleF.SetBounds(margin + label_width, sample_top, sample_width, sample_height);
    PBSample.SetBounds(margin + label_width + sample_width + Scale(kSampleGap), sample_top, sample_width,
                       sample_height);

    const int reset_top = next_row(nullptr, Scale(kResetHeight));
    BtnReset.SetBounds(margin, reset_top, Scale(kResetWidth), Scale(kResetHeight));
    // In the controls' column, so that the row under the samples stays one row.
    const int pause_left = margin + label_width;
    CBPauseFullScreen.SetBounds(pause_left, reset_top, std::max(0, right - pause_left), Scale(kResetHeight));
}

}  // namespace sombrix
