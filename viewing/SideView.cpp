/*
 * Picks the kind of display for one record and prepares what it needs. ReadEntryView reads the
 * entry from its archive, gives a decoded sprite its colours, and passes the result to ViewSide,
 * which picks the kind and, for a text, cuts the content and splits it into lines.
 */
#include "viewing/SideView.h"

#include "archive/common/NameEscapes.h"
#include "viewing/RecordText.h"
#include "viewing/SpritePalette.h"

namespace vantelm {

TSideView ViewSide(TRecordSide side) {
    TSideView view;
    view.Side = std::move(side);
    TRecordSide& shown = view.Side;
    // The order of the tests matters: content is judged only once the record has decoded, and a
    // sound whose bytes all pass as text is shown as text.
    if (!shown.Decoded())
        view.Kind = TRecordViewKind::Undecodable;
    else if (IsImageRecord(shown.Info.Kind))
        view.Kind = TRecordViewKind::Image;
    else if (shown.Info.Kind == TKtRecordKind::Palette)
        view.Kind = TRecordViewKind::Palette;
    else if (LooksLikeText(shown.Content))
        view.Kind = TRecordViewKind::Text;
    else
        view.Kind = shown.Sound ? TRecordViewKind::Sound : TRecordViewKind::Binary;
    if (view.Kind == TRecordViewKind::Text) {
        shown.Content.resize(ShownTextLength(shown.Content));
        for (std::string& line : SplitLines(shown.Content))
            view.Lines.push_back({TTextDiffLine::TChange::Same, std::move(line)});
    }
    return view;
}

TSideView ReadEntryView(const std::string& path, const TEntryRef& ref, const std::string& palettesPath,
                        std::vector<std::string>& notes) {
    std::optional<TRecordSide> side = ReadEntrySide(path, TKtVariant::Adder, ref);
    if (!side) throw EntriesGone(ShowName(ref.Name));
    // A sprite that names no palette gets number 0.
    if (side->Info.Kind == TKtRecordKind::Sprite && side->Decoded())
        side->Image.Palette = NotedSpritePalette(palettesPath, side->Info.Palette.value_or(0), notes);
    return ViewSide(std::move(*side));
}

}  // namespace vantelm
