// The preferences window's controls by name and array index.

#include "prefs/control_registry.h"

namespace kelvaronde::prefs {

bool ControlRegistry::Register(std::string_view name, int index, QObject* control) {
    if (control == nullptr || name.empty()) return false;
    auto& elements = mControls[std::string(name)];
    if (elements.contains(index)) return false;
    // A name is either one single control or an array of indexed elements.
    if (!elements.empty() && ((index < 0) != (elements.begin()->first < 0))) return false;
    elements.emplace(index, control);
    return true;
}

QObject* ControlRegistry::Find(std::string_view name, int index) const {
    const auto it = mControls.find(name);
    if (it == mControls.end()) return nullptr;
    const auto element = it->second.find(index);
    // QPointer reads as null once the control is destroyed, so a deleted control is reported as
    // not found.
    return element == it->second.end() ? nullptr : element->second.data();
}

// The indexes come from the inner std::map, so they are ascending; an unknown name gives an empty
// list.
std::vector<int> ControlRegistry::Indexes(std::string_view name) const {
    std::vector<int> out;
    const auto it = mControls.find(name);
    if (it == mControls.end()) return out;
    for (const auto& [index, control] : it->second) out.push_back(index);
    return out;
}

bool ControlRegistry::IsArray(std::string_view name) const {
    const auto it = mControls.find(name);
    // Checking only the smallest index is enough because Register keeps a name's indexes all
    // negative or all non-negative.
    return it != mControls.end() && !it->second.empty() && it->second.begin()->first >= 0;
}

// Searches every name and element in turn; the first match in name order wins, and either output
// pointer may be null.
bool ControlRegistry::NameOf(const QObject* control, std::string* name, int* index) const {
    for (const auto& [n, elements] : mControls) {
        for (const auto& [i, c] : elements) {
            if (c.data() == control) {
                if (name != nullptr) *name = n;
                if (index != nullptr) *index = i;
                return true;
            }
        }
    }
    return false;
}

// Counts registered entries, including those whose control has since been destroyed.
int ControlRegistry::ControlCount() const {
    int count = 0;
    for (const auto& [name, elements] : mControls) count += static_cast<int>(elements.size());
    return count;
}

std::vector<std::string> ControlRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(mControls.size());
    for (const auto& [name, elements] : mControls) out.push_back(name);
    return out;
}

}  // namespace kelvaronde::prefs
