#include "update/updater_texts.h"

#include <array>

namespace kelvaronde::update {

QString LocalizedConstant(const QString& key, const QString& defaultText, const QString& language) {
    // The program carries its English texts only; a stored translation would be found here by
    // key and language.
    Q_UNUSED(key);
    Q_UNUSED(language);
    return defaultText;
}

namespace ZelkLocale {

#define KELVARONDE_DEFINE_UPDATER_TEXT(name, text)                                                   \
    QString name(const QString& language) {                                                           \
        return LocalizedConstant(QStringLiteral("ZelkLocale." #name), QString::fromUtf8(text), language); \
    }
KELVARONDE_UPDATER_TEXTS(KELVARONDE_DEFINE_UPDATER_TEXT)
#undef KELVARONDE_DEFINE_UPDATER_TEXT

std::span<const NamedText> AllTexts() {
#define KELVARONDE_LIST_UPDATER_TEXT(name, text) NamedText{#name, text},
    static constexpr std::array kTexts = {KELVARONDE_UPDATER_TEXTS(KELVARONDE_LIST_UPDATER_TEXT)};
#undef KELVARONDE_LIST_UPDATER_TEXT
    return kTexts;
}

}  // namespace ZelkLocale
}  // namespace kelvaronde::update
