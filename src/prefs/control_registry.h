#pragma once
// The preferences window's controls by name and array index. A single control is registered
// with index -1; the elements of a control array under the array's name with their indexes,
// which need not be contiguous (optPlanets 0 to 11 and 14).

#include <QObject>
#include <QPointer>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaronde::prefs {

class ControlRegistry {
public:
    // Registers control under name and index. A second control under the same name and index
    // is refused (returns false); so is a single control under an array's name and vice versa.
    bool Register(std::string_view name, int index, QObject* control);

    // The control of that name and index, or null.
    QObject* Find(std::string_view name, int index = -1) const;

    template <typename T>
    T* Get(std::string_view name, int index = -1) const {
        return qobject_cast<T*>(Find(name, index));
    }

    // The indexes registered under name, ascending (one entry -1 for a single control).
    std::vector<int> Indexes(std::string_view name) const;
    // Whether name is an array (its elements carry indexes 0 and up).
    bool IsArray(std::string_view name) const;

    // The name and index under which control is registered; false when it is not.
    bool NameOf(const QObject* control, std::string* name, int* index) const;

    int ControlCount() const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::map<int, QPointer<QObject>>, std::less<>> mControls;
};

}  // namespace kelvaronde::prefs
