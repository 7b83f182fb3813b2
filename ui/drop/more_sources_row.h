// MoreSourcesRow: the compact row under the drop zone that takes the set's optional sources, one
// small button per slot showing its name and, when given, the file's kind and size. A file dropped
// on a button, or chosen or pasted from its menu, becomes that slot's source; the menu clears it.
// Where the window is short the row folds into one "More sources" button whose menu holds every
// slot (choose, paste, clear). The rules live in MoreSources (ui/drop/more_sources.h); this is
// the widget.
#pragma once

#include "ui/drop/image_drop_control.h"
#include "ui/drop/more_sources.h"

#include <QWidget>

#include <array>

class QLabel;
class QMenu;
class QToolButton;

namespace xol::ui {

class MoreSourcesRow : public QWidget {
    Q_OBJECT
public:
    MoreSourcesRow(UiPlatform& platform, DropHost host, QWidget* parent = nullptr);

    [[nodiscard]] const MoreSources& Sources() const { return sources_; }
    // Sets or clears a slot as the buttons do (a refused file shows a toast and changes nothing).
    bool SetSource(SourceSlot slot, const std::u16string& path);
    void ClearSource(SourceSlot slot);
    void Choose(SourceSlot slot);
    void Paste(SourceSlot slot);
    [[nodiscard]] QToolButton* Button(SourceSlot slot) const;
    // One button for every slot (a short window) or one per slot.
    void SetCompact(bool compact);
    [[nodiscard]] bool Compact() const { return compact_; }
    [[nodiscard]] QToolButton* CompactButton() const { return compactButton_; }
    void Retranslate();

Q_SIGNALS:
    void sourcesChanged();

private:
    void OpenMenu(SourceSlot slot);
    void AddSlotActions(QMenu* menu, SourceSlot slot);
    void OpenCompactMenu();
    void Refresh();
    [[nodiscard]] QString Tr(std::string_view key) const;

    UiPlatform& platform_;
    DropHost host_;
    MoreSources sources_;
    QLabel* title_ = nullptr;
    std::array<QToolButton*, kOptionalSourceSlots.size()> buttons_{};
    QToolButton* compactButton_ = nullptr;
    bool compact_ = false;
};

} // namespace xol::ui
