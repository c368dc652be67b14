#include "engine/notices.h"

#include <algorithm>

namespace kelvaronde::engine {

std::string AspectWord(const ChartEngine& engine, std::string_view glyph) {
    // Aspect glyph -> entry of AspectNames.
    struct GlyphName {
        std::string_view glyph;
        int name;
    };
    static constexpr GlyphName kWords[] = {
        {"q", 1}, {"w", 2}, {"e", 3}, {"r", 4}, {"t", 5}, {"u", 6}, {"i", 7}, {"y", 8}, {"?", 9},
    };
    if (glyph == "o") return std::string(kQuincunxWord);
    for (const auto& w : kWords) {
        if (w.glyph == glyph) return engine.AspectNames[static_cast<std::size_t>(w.name)];
    }
    return {};
}

namespace {

// Aspect number of an aspect glyph, or -1.
int AspectOfGlyph(std::string_view glyph) {
    static constexpr std::string_view kGlyphs[] = {"q", "i", "y", "t", "r", "e", "u", "o", "w", "?"};
    for (int a = 0; a < 10; ++a) {
        if (kGlyphs[a] == glyph) return a;
    }
    return -1;
}

}  // namespace

std::vector<std::string> GatherTransitNotices(const ChartEngine& engine) {
    std::vector<std::string> texts;
    int n = 0;
    for (int j = 1; j <= 13; ++j) {
        for (int k = j + 1; k <= 15; ++k) {
            ++n;
            if (!engine.AspectListFlags[j]) continue;
            const std::string& glyph = engine.TransitAspectGlyphs[n];
            if (glyph == "_") continue;
            if (!engine.TransitTransitNotifyFlags[j - 1] || !engine.TransitTransitNotifyFlags[k - 1]) continue;
            const int aspect = AspectOfGlyph(glyph);
            if (aspect < 0 || !engine.NotifyAspectFlags[static_cast<std::size_t>(aspect)]) continue;
            texts.push_back(engine.BodyNames[j] + " " + AspectWord(engine, glyph) + " " +
                            engine.BodyNames[k]);
        }
    }
    return texts;
}

void PostNotification(std::string_view title, std::string_view subtitle, std::string_view text,
                      const NoticePoster& post) {
    if (!post) return;
    Notice notice;
    notice.title = title;
    notice.subtitle = subtitle;
    notice.informativeText = text;
    post(notice);
}

void TransitNotifications(ChartEngine& engine, const NoticePoster& post) {
    if (engine.GivenDateMode || !engine.DoNotifications) return;

    engine.NoticeList = GatherTransitNotices(engine);

    const bool firstRun = !engine.PreviousNoticeList.empty() &&
                          engine.PreviousNoticeList.front() == kNoticeStartMarker;
    std::vector<std::string> fresh;
    if (!firstRun) {
        for (const auto& text : engine.NoticeList) {
            const auto& prev = engine.PreviousNoticeList;
            if (std::find(prev.begin(), prev.end(), text) == prev.end()) fresh.push_back(text);
        }
    }
    engine.PreviousNoticeList = engine.NoticeList;
    for (const auto& text : fresh) PostNotification(kTransitNoticeTitle, "", text, post);
}

}  // namespace kelvaronde::engine
