#pragma once
// What one 标准化 did, and the words every method and both front ends use to say so, in
// the language of the run:
// the wells written, the wells not written with the reason for each, and whether the
// user stopped the pass. The dialog shows the summary in a message box; the command
// line tool prints every message box on stderr, so both say the same.
#include <string>
#include <vector>

// Reasons a well got no result curve are messages of the run's language (the Reason* ids
// of host/text), as is the summary itself.

inline constexpr const char* kNoKeyWellMessage = "没有关键井：请在“关键井”列勾选至少一口井再分析。";

inline constexpr const char* kStaleCorrectionQuestion = "校正量是按之前的标准层计算的，是否重新分析？";

struct SkippedWell {
    std::string well;
    std::string reason;
};

// A written well the store says more of (a file that changed its encoding).
struct WellNotice {
    std::string well;
    std::string notice;
};

struct RevisionReport {
    std::string resultName;
    std::vector<std::string> written;
    std::vector<WellNotice> notices;
    std::vector<SkippedWell> skipped;
    bool cancelled = false;
    bool attempted = false; // the writing ran (every skipped well has its own reason)

    bool NothingWritten() const { return written.empty(); }
};

// "未写入：文10-3（没有校正量）", "not written: 文10-3 (no correction)"
std::string SkippedWellLine(const SkippedWell& well);

// "已写入：文10-3（notice）", "written: 文10-3 (notice)"
std::string NoticeLine(const WellNotice& well);

// "N口井已写入 GR_标准化，M口井未写入", then one line per written well with a notice and
// one per skipped well; a stopped pass
// says so first. Without any well written it says that nothing was written and why.
std::string RevisionSummary(const RevisionReport& report);
