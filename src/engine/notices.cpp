/*
 * Turns the engine's transit-to-transit aspect glyphs into notice texts and posts only the new
 * ones. A glyph becomes an aspect number by its position in kAspectGlyphs, and that number becomes
 * a word through kAspectNameEntries. GatherTransitNotices filters the body pairs by the engine's
 * switches. TransitNotifications compares the result with PreviousNoticeList and posts only the
 * texts that list lacked.
 */
#include "engine/notices.h"

#include <algorithm>
#include <array>

#include "engine/aspects.h"
#include "engine/tables.h"

namespace kelvaronde::engine {

namespace {

// Aspect number of an aspect glyph, or -1 for any other text.
int AspectOfGlyph(std::string_view glyph) {
    // Linear search where the first match wins, so a glyph listed twice resolves to the lower
    // aspect number.
    for (std::size_t a = 0; a < kAspectGlyphs.size(); ++a) {
        if (kAspectGlyphs[a] == glyph) return static_cast<int>(a);
    }
    return -1;
}

// The entry of AspectNames that names each aspect number; 0 for the quincunx, which the table
// lacks.
constexpr std::array<std::size_t, 10> kAspectNameEntries = [] {
    // Entries not assigned below stay 0 from value-initialisation, and WordOfAspect reads 0 as the
    // quincunx word.
    std::array<std::size_t, 10> entries{};
    entries[kConjunction] = 1;
    entries[kOpposition] = 2;
    entries[kTrine] = 3;
    entries[kSquare] = 4;
    entries[kSextile] = 5;
    entries[kSesquiquadrate] = 6;
    entries[kSemiSextile] = 7;
    entries[kSemiSquare] = 8;
    entries[kCustomAspect] = 9;
    return entries;
}();

// The notice word of an aspect number 0..9.
std::string WordOfAspect(const ChartEngine& engine, int aspect) {
    // The aspect number indexes a 10-entry table, so it must be below 10.
    const std::size_t entry = kAspectNameEntries[static_cast<std::size_t>(aspect)];
    return entry == 0 ? std::string(kQuincunxWord) : engine.AspectNames[entry];
}

}  // namespace

std::string AspectWord(const ChartEngine& engine, std::string_view glyph) {
    const int aspect = AspectOfGlyph(glyph);
    return aspect < 0 ? std::string() : WordOfAspect(engine, aspect);
}

std::vector<std::string> GatherTransitNotices(const ChartEngine& engine) {
    std::vector<std::string> texts;
    // j runs over bodies 1..13 and k over the later bodies up to 15, so each unordered pair is
    // visited once. The notify flags start at index 0, hence j - 1 and k - 1.
    for (int j = 1; j <= 13; ++j) {
        if (!engine.AspectListFlags[j] || !engine.TransitTransitNotifyFlags[j - 1]) continue;
        for (int k = j + 1; k <= 15; ++k) {
            const std::string& entry = engine.TransitAspectGlyphs[TransitPairEntry(j, k)];
            if (entry == glyph::kNoAspect || !engine.TransitTransitNotifyFlags[k - 1]) continue;
            const int aspect = AspectOfGlyph(entry);
            if (aspect < 0 || !engine.NotifyAspectFlags[static_cast<std::size_t>(aspect)]) continue;
            texts.push_back(engine.BodyNames[j] + " " + WordOfAspect(engine, aspect) + " " +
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
    // Without a poster nothing could be shown: the lists stay for the next computation that
    // can post, which then posts what appeared meanwhile.
    if (engine.GivenDateMode || !engine.DoNotifications || !post) return;

    engine.NoticeList = GatherTransitNotices(engine);

    // The marker counts only as the front entry. An empty previous list is no first run, so every
    // gathered text is fresh.
    const bool firstRun = !engine.PreviousNoticeList.empty() &&
                          engine.PreviousNoticeList.front() == kNoticeStartMarker;
    std::vector<std::string> fresh;
    if (!firstRun) {
        for (const auto& text : engine.NoticeList) {
            const auto& prev = engine.PreviousNoticeList;
            if (std::find(prev.begin(), prev.end(), text) == prev.end()) fresh.push_back(text);
        }
    }
    // Saved before posting, so the next comparison uses this computation's full list.
    engine.PreviousNoticeList = engine.NoticeList;
    for (const auto& text : fresh) PostNotification(kTransitNoticeTitle, "", text, post);
}

}  // namespace kelvaronde::engine
