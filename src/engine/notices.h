#pragma once
// Transit notices: a short text for every transit-to-transit aspect the user asked to be told
// about, posted once when the aspect appears. Standard library only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart_engine.h"

namespace kelvaronde::engine {

// One notice as the clock shows it (a tray message).
struct Notice {
    std::string title;
    std::string subtitle;
    std::string informativeText;

    bool operator==(const Notice&) const = default;
};

// Receives each new notice; installed by the clock on the UI thread.
using NoticePoster = std::function<void(const Notice&)>;

inline constexpr std::string_view kTransitNoticeTitle = "Transit to Transit";
// The single entry of PreviousNoticeList from start-up until the first computation for the
// present moment: that computation only records its aspects.
inline constexpr std::string_view kNoticeStartMarker = "START";
// The word for a quincunx, which the aspect-name table lacks.
inline constexpr std::string_view kQuincunxWord = "quincunx";

// Takes the engine's name tables and an aspect glyph; returns the word for that aspect in a
// notice ("conjunct", "trine", ...), or an empty text for a glyph that is no aspect.
std::string AspectWord(const ChartEngine& engine, std::string_view glyph);

// Takes the transit-to-transit glyph list and the switches of the engine; returns the notice
// text ("Moon square Saturn") of every pair that has an aspect and passes the switches: the
// first body on in AspectListFlags, both bodies on in TransitTransitNotifyFlags, the aspect on
// in NotifyAspectFlags. Texts come in pair order.
std::vector<std::string> GatherTransitNotices(const ChartEngine& engine);

// Takes the three texts of a notice; hands the composed notice to post (if one is installed).
void PostNotification(std::string_view title, std::string_view subtitle, std::string_view text,
                      const NoticePoster& post);

// Runs after each transit computation. For a given-date computation, with DoNotifications
// off, or without a poster (a redraw of the present moment while the clock's tick is stopped,
// during a daily scan) it changes nothing, so that the next computation that can post still
// finds the aspects that appeared meanwhile. Otherwise NoticeList becomes this computation's
// notice texts; on
// the first such computation (PreviousNoticeList holds the start marker) they are only
// recorded; afterwards every text that was not in the previous computation's list is posted,
// in pair order. PreviousNoticeList then holds this computation's texts.
void TransitNotifications(ChartEngine& engine, const NoticePoster& post);

}  // namespace kelvaronde::engine
