/*
 * Turns the project's run record into a tree for the user, and the report of an undo into plain
 * text. Each run becomes a top-level item whose texts are picked from its JSON by Field and, where
 * they are words of the record, translated by Label. How far a run was undone is worked out from
 * the whole list of runs, because an undo is itself a run in that list. ShowRunRecord reads the
 * record, fills the tree and shows it modally.
 */
#include "app/RunsView.h"

#include <utility>

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "host/qt/QtControls.h"
#include "host/runs/RunLog.h"
#include "host/runs/RunUndo.h"

using namespace host;

namespace {

using json = nlohmann::ordered_json;

// A JSON null shows as "-", and a string without the quotes dump() would put around it. Numbers
// and booleans go through dump(), so true becomes "true", which Label can then turn into 是.
QString Text(const json& value)
{
    if (value.is_null())
        return QStringLiteral("-");
    return FromUtf8(value.is_string() ? value.get<std::string>() : value.dump());
}

// A missing key gives empty text while a key holding null gives "-", so the two stay
// distinguishable. The contains test must come first: operator[] on a const object requires the
// key to exist.
QString Field(const json& entry, const char* key)
{
    return entry.contains(key) ? Text(entry[key]) : QString();
}

// The record's own words as a reader of the view says them; a word not listed shows as it is.
QString Label(const QString& word)
{
    // One table serves methods, roles, actions, selections and booleans alike, so a word has the
    // same caption whichever field it comes from.
    static const std::pair<const char*, const char*> kLabels[] = {
        {"standardize", "标准化"}, {"curves", "曲线管理"}, {"undo", "撤销"},
        {"histogram", "直方图法"}, {"meanvar", "均值方差法"}, {"trend", "趋势面法"}, {"twopoint", "两点法"},
        {"key", "关键井"}, {"corrected", "被校正井"}, {"selected", "所选井"},
        {"rm", "删除"}, {"mv", "重命名"},
        {"layer", "分层"}, {"range", "界限点"}, {"thickness", "界限点+厚度"},
        {"true", "是"}, {"false", "否"},
    };
    for (const auto& [word_, label] : kLabels)
        if (word == QLatin1String(word_))
            return QString::fromUtf8(label);
    return word;
}

QString LabelOf(const json& entry, const char* key)
{
    return Label(Field(entry, key));
}

// "2027-01-05T00:28:28Z" in the machine's local time.
QString LocalTime(const QString& utc)
{
    // The trailing Z makes Qt read the text as UTC, so on a machine at UTC+8 the time above shows
    // as 2027-01-05 08:28:28. Text that does not parse is shown unchanged.
    const QDateTime time = QDateTime::fromString(utc, Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : utc;
}

// A setting's name without the control id that tells two of one caption apart.
QString SettingName(const std::string& key)
{
    QString name = FromUtf8(key);
    // Anchored at the end, so "name#1012" becomes "name" but "a#1b" stays whole. Static, so the
    // pattern is built once.
    static const QRegularExpression kControlId(QStringLiteral("#[0-9]+$"));
    return name.remove(kControlId);
}

// The parent item owns the new one; the returned pointer is only for adding children or is
// dropped.
QTreeWidgetItem* Child(QTreeWidgetItem& parent, const QStringList& columns)
{
    return new QTreeWidgetItem(&parent, columns);
}

void AddWells(QTreeWidgetItem& run, const json& wells)
{
    auto* group = Child(run, {QStringLiteral("井")});
    for (const json& well : wells) {
        QStringList corrections;
        if (well.contains("correction") && well["correction"].is_array())
            for (const json& value : well["correction"])
                corrections << Field(value, "column") + QLatin1Char(' ') + Field(value, "text");
        // "written" wins when present, "done" stands in for it otherwise, and a well with neither
        // counts as not written.
        const bool written = well.value("written", well.value("done", false));
        // + binds tighter than ?:, so the reason in why_not is appended only for a well that was
        // not written.
        Child(*group, {Field(well, "name"), LabelOf(well, "role"),
                       Field(well, "top") + QStringLiteral(" – ") + Field(well, "bottom"), corrections.join(QStringLiteral("; ")),
                       written ? QStringLiteral("已写入") : QStringLiteral("未写入：") + Field(well, "why_not")});
    }
}

// Whether and how far the run was undone, and whether it finished.
QString UndoText(const json& run, const UndoProgress& undo)
{
    // An empty lastUndo means no undo touched the run. Otherwise filesLeft decides: 0 reads as
    // fully undone, 2 as partly undone with 2 files to go. The unfinished mark is independent of
    // both and follows after "；" when there is undo text.
    QString text;
    if (!undo.lastUndo.empty())
        text = undo.filesLeft == 0 ? QStringLiteral("已由 %1 撤销").arg(FromUtf8(undo.lastUndo))
                                   : QStringLiteral("已由 %1 部分撤销，还有 %2 个文件").arg(FromUtf8(undo.lastUndo)).arg(undo.filesLeft);
    if (IsUnfinished(run))
        text += (text.isEmpty() ? QString() : QStringLiteral("；")) + QStringLiteral("未完成");
    return text;
}

} // namespace

void FillRunTree(QTreeWidget& tree, const std::filesystem::path& project, const RunLogContents& contents)
{
    tree.clear();
    tree.setColumnCount(5);
    tree.setHeaderLabels({QStringLiteral("运行"), QStringLiteral("时间"), QStringLiteral("类别"), QStringLiteral("内容"),
                          QStringLiteral("撤销")});
    // Walked backwards because the list holds the oldest run first.
    for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run) {
        QString what;
        // The first key found decides the form: a method run reads "method curve → result", a
        // curve action shows the arrow only when new_name is a string, and an undo names the run
        // it undoes. With none of the keys the column stays empty.
        if (run->contains("method"))
            what = LabelOf(*run, "method") + QLatin1Char(' ') + Field(*run, "curve") + QStringLiteral(" → ") +
                   Field(*run, "result");
        else if (run->contains("action"))
            what = LabelOf(*run, "action") + QLatin1Char(' ') + Field(*run, "curve") +
                   ((*run)["new_name"].is_string() ? QStringLiteral(" → ") + Field(*run, "new_name") : QString());
        else if (run->contains("undoes"))
            what = QStringLiteral("撤销 ") + Field(*run, "undoes");
        const UndoProgress undo =
            UndoProgressOf(project, contents.runs, (*run)["id"].is_string() ? (*run)["id"].get<std::string>() : "");
        auto* item = new QTreeWidgetItem(&tree, {Field(*run, "id"), LocalTime(Field(*run, "time")), LabelOf(*run, "kind"), what,
                                                 UndoText(*run, undo)});
        if (run->contains("method")) {
            auto* settings = Child(*item, {QStringLiteral("设置"), Field(*run, "grade"), LabelOf(*run, "selection"),
                                           Field(*run, "layer")});
            if ((*run)["settings"].is_object())
                for (const auto& [key, value] : (*run)["settings"].items())
                    Child(*settings, {SettingName(key), Label(Text(value))});
        }
        if (run->contains("wells") && (*run)["wells"].is_array())
            AddWells(*item, (*run)["wells"]);
        if (run->contains("files") && (*run)["files"].is_array()) {
            auto* files = Child(*item, {QStringLiteral("文件")});
            for (const json& file : (*run)["files"])
                Child(*files, {Field(file, "file"), Field(file, "backup")});
        }
    }
}

// Blocks until the user closes the window. The record is read once before that, so runs added
// meanwhile do not appear.
void ShowRunRecord(QWidget& parent, const std::filesystem::path& project)
{
    QDialog window(&parent);
    window.setWindowTitle(QStringLiteral("运行记录"));
    window.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&window);
    auto* tree = new QTreeWidget(&window);
    tree->setObjectName(QStringLiteral("runs"));
    FillRunTree(*tree, project, ReadRuns(project));
    // Must follow the filling, since the widths are measured from the items present.
    tree->header()->resizeSections(QHeaderView::ResizeToContents);
    layout->addWidget(tree);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    // The Close button has the reject role, so it arrives as rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.resize(900, 520);
    window.exec();
}

// The error is used only when done is false. The file lists follow in both cases, so an undo that
// failed partway still tells which files it had put back.
QString UndoSummary(const UndoReport& report, bool done, const std::string& error)
{
    QStringList lines;
    if (done)
        lines << QStringLiteral("已撤销运行 %1。").arg(FromUtf8(report.runId));
    else
        lines << FromUtf8(error);
    for (const std::string& file : report.restored)
        lines << QStringLiteral("已恢复：") + FromUtf8(file);
    for (const std::string& file : report.wasBefore)
        lines << QStringLiteral("已是运行前的内容：") + FromUtf8(file);
    for (const std::string& file : report.leftAlone)
        lines << QStringLiteral("未恢复：") + FromUtf8(file);
    for (const std::string& name : report.unregistered)
        lines << QStringLiteral("已注销曲线类型：") + FromUtf8(name);
    return lines.join(QLatin1Char('\n'));
}
