// The logic of the delete confirmation: the filled edit slot (group, folder or template, as
// the main view left it), the checks before deleting, the delete and the clearing of the
// slots. The main view provides the slots through EditSlotAccess; plain C++.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace xol::ui {

enum class SlotKind : std::uint8_t { Group, Folder, Template };

struct SlotItem {
    SlotKind kind = SlotKind::Group;
    std::u16string name;
    std::string xolId;
};

// Kind text key and kind code of a slot: "skGroup"/"xolGrp", "skFolder"/"xolFld", "skTemplate"/"xolImg".
[[nodiscard]] const char* SlotKindText(SlotKind kind);
[[nodiscard]] const char* SlotKindCode(SlotKind kind);

class EditSlotAccess {
public:
    virtual ~EditSlotAccess() = default;
    // The slot the main view filled before opening the page, if any.
    [[nodiscard]] virtual std::optional<SlotItem> FilledSlot() const = 0;
    // DeleteXolGroup / DeleteXolFolder / DeleteXolImage of the main view, by kind code.
    [[nodiscard]] virtual bool Delete(const std::string& kindCode, const std::string& xolId) = 0;
    virtual void ClearSlots() = 0; // all three
};

// Set by the main view when it is built; empty until then.
void SetEditSlotAccess(std::shared_ptr<EditSlotAccess> access);
[[nodiscard]] std::shared_ptr<EditSlotAccess> CurrentEditSlotAccess();

class DeleteConfirmation {
public:
    explicit DeleteConfirmation(std::shared_ptr<EditSlotAccess> access);
    [[nodiscard]] const std::string& KindText() const { return kindText_; }
    [[nodiscard]] const std::string& KindCode() const { return kindCode_; }
    [[nodiscard]] const std::u16string& Name() const { return name_; }
    [[nodiscard]] const std::string& Id() const { return id_; }
    // The "yes" button: true when deleted (the page then closes).
    [[nodiscard]] bool Validate();

private:
    std::shared_ptr<EditSlotAccess> access_;
    std::string kindText_, kindCode_, id_;
    std::u16string name_;
};

} // namespace xol::ui
