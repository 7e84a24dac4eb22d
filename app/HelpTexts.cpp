/*
 * Builds two rich-text pages, one with the program's and libraries' versions and licences and one
 * with instructions for use, as functions that keep no state.
 */
#include "app/HelpTexts.h"

#include <QtGlobal>

#include "host/qt/QtControls.h"
#include "host/tin/TinLibrary.h"

QString AboutText()
{
    // qVersion() is the Qt loaded at run time, not the one compiled against. One arg call puts in
    // all three values, so a percent sign inside a value is not taken for a placeholder.
    return QStringLiteral("<h3>curvestd %1</h3>"
                          "<p>曲线标准化：在一个油田的各井之间标准化同一类测井曲线，并把校正后的曲线写回 LAS 文件。</p>"
                          "<p>所用库：Qt %2（LGPL-3.0）；%3（二维三角网，GPL-3.0-or-later）。</p>"
                          "<p>各库按其许可证使用；许可证全文随各库发布。</p>")
        .arg(QStringLiteral(CURVESTD_VERSION), QString::fromLatin1(qVersion()), FromUtf8(TinLibraryVersion()));
}

QString HowToText()
{
    // The Ctrl+1 to Ctrl+4 named here must agree with the shortcuts CMainWindow::BuildMenus gives
    // out.
    return QStringLiteral(
        "<h3>使用说明</h3>"
        "<p>工区 → 打开工区（Ctrl+O）选择工区文件夹（含 wells.csv、logs/*.las，可选 tops.csv、strata.csv）。"
        "井列表上方的筛选框按井名筛选；在井上单击右键可显示其曲线或打开 LAS 文件所在文件夹。</p>"
        "<p>曲线标准化菜单打开四种方法（Ctrl+1 至 Ctrl+4）。每个对话框中依次：选择曲线类型和结果名称；"
        "选择分层级别和标准层（分层、界限点、界限点+厚度后按应用）；在井表中勾选关键井和被校正井"
        "（可按住 Shift 或 Ctrl 选择多行，按空格键一起勾选）；按分析，再按标准化写入结果曲线。</p>"
        "<ul>"
        "<li><b>直方图法</b>：把每口被校正井在标准层内的直方图峰值平移到关键井合并后的峰值，整条曲线按该校正量平移。</li>"
        "<li><b>均值方差法</b>：把每口被校正井在标准层内的均值和标准差变换为关键井的均值和标准差。</li>"
        "<li><b>两点法</b>：把每口被校正井在标准层内的低、高百分位值线性映射到关键井合并后的低、高百分位值，"
        "使泥岩线和砂岩线同时对齐。</li>"
        "<li><b>趋势面法</b>：取每口所选井在标准层内的峰值或均值，按井位用最小二乘拟合多项式趋势面；"
        "校正值为井点处的趋势值减去该井自身的值，整条曲线按校正值平移。没有关键井。</li>"
        "</ul>"
        "<p>保存为Xls 保存井表，导出图片 保存图形（.png 或 .bmp）。</p>");
}
