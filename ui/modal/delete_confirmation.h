// The logic of the delete confirmation: the item to delete (group, folder or template, as the
// request names it), the checks before deleting and the delete itself through the function
// the request carries. Plain C++.
#pragma once

#include <cstdint>
#include "core/translator.h"
#include "ui/widgets/toast_sink.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace xol::ui {

enum class ItemKind : std::uint8_t { Group, Folder, Template };

struct DeleteItem {
    ItemKind kind = ItemKind::Group;
    std::u16string name;
    std::string xolId;
    // What a group or folder holds at any depth; it is deleted with it.
    std::uint32_t foldersInside = 0;
    std::uint32_t templatesInside = 0;
};

// Kind text key and kind code of an item: "skGroup"/"xolGrp", "skFolder"/"xolFld", "skTemplate"/"xolImg".
[[nodiscard]] const char* ItemKindText(ItemKind kind);
[[nodiscard]] const char* ItemKindCode(ItemKind kind);

// DeleteXolGroup / DeleteXolFolder / DeleteXolImage of the main view, by kind code; true when deleted.
using DeleteFunction = std::function<bool(const std::string& kindCode, const std::string& xolId)>;

class DeleteConfirmation {
public:
    // `toasts`: where a request that cannot be carried out shows its error.
    DeleteConfirmation(std::optional<DeleteItem> item, DeleteFunction remove, std::shared_ptr<ToastSink> toasts);
    [[nodiscard]] const std::string& KindText() const { return kindText_; }
    [[nodiscard]] const std::string& KindCode() const { return kindCode_; }
    [[nodiscard]] const std::u16string& Name() const { return name_; }
    [[nodiscard]] const std::string& Id() const { return id_; }
    // For a group or folder: the "deleteWithContents" text of `texts` with the folders ({0}) and
    // templates ({1}) inside filled in, saying that they go too; empty for a template.
    [[nodiscard]] std::u16string ContentsText(const xol::Translator& texts) const;
    // The "yes" button: true when deleted (the page then closes).
    [[nodiscard]] bool Validate();

private:
    DeleteFunction remove_;
    std::shared_ptr<ToastSink> toasts_;
    std::string kindText_, kindCode_, id_;
    std::u16string name_;
    bool holdsContents_ = false;
    std::uint32_t folders_ = 0, templates_ = 0;
};

} // namespace xol::ui
