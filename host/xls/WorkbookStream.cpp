/*
 * Builds the complete BIFF8 workbook stream in memory: the workbook-wide records first, then the
 * records of each sheet. The sheets are nevertheless built before the workbook part, because
 * filling them collects the shared strings which that part has to contain. A sheet's position is
 * known only once everything ahead of it is in place, so it is written as zero and patched
 * afterwards. A cell passes from the table through RowCells, which chooses its record type and
 * stored value, to AddRowBlock, which writes it. Narrowing casts on counts and lengths rely on the
 * tables having been validated.
 */
#include "host/xls/WorkbookStream.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "host/xls/BiffStream.h"
#include "host/xls/SharedStringTable.h"
#include "host/xls/Utf16.h"

namespace host {

namespace {

namespace Id {
constexpr std::uint16_t Bof = 0x0809, Eof = 0x000A, InterfaceHdr = 0x00E1, Mms = 0x00C1,
                        InterfaceEnd = 0x00E2, WriteAccess = 0x005C, CodePage = 0x0042,
                        Dsf = 0x0161, TabId = 0x013D, WindowProtect = 0x0019, Protect = 0x0012,
                        Password = 0x0013, Prot4Rev = 0x01AF, Prot4RevPass = 0x01BC,
                        Window1 = 0x003D, Backup = 0x0040, HideObj = 0x008D, DateMode = 0x0022,
                        Precision = 0x000E, RefreshAll = 0x01B7, BookBool = 0x00DA,
                        Font = 0x0031, Xf = 0x00E0, Style = 0x0293, UsesElfs = 0x0160,
                        BoundSheet = 0x0085, Country = 0x008C, SupBook = 0x01AE,
                        ExternSheet = 0x0017, Name = 0x0018, CalcMode = 0x000D,
                        CalcCount = 0x000C, RefMode = 0x000F, Iteration = 0x0011,
                        Delta = 0x0010, SaveRecalc = 0x005F, PrintHeaders = 0x002A,
                        PrintGridlines = 0x002B, GridSet = 0x0082, Guts = 0x0080,
                        DefaultRowHeight = 0x0225, WsBool = 0x0081, Header = 0x0014,
                        Footer = 0x0015, HCenter = 0x0083, VCenter = 0x0084, Setup = 0x00A1,
                        DefColWidth = 0x0055, Dimensions = 0x0200, Row = 0x0208,
                        LabelSst = 0x00FD, Number = 0x0203, Window2 = 0x023E,
                        Selection = 0x001D;
} // namespace Id

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint16_t kUtf16CodePage = 1200;
constexpr std::uint16_t kDefaultCellXf = 15;
// Like the default cell format with the quote prefix set: the driver stores text with a
// leading apostrophe, which marks the cell as text without changing its value.
constexpr std::uint16_t kTextCellXf = 16;
constexpr int kRowsPerBlock = 32;

RecordData Word(std::uint16_t value)
{
    RecordData data;
    data.U16(value);
    return data;
}

// The length takes a single byte, so the text may have at most 255 UTF-16 units. The byte after it
// tells whether the characters take one byte or two.
void AddShortString(RecordData& data, std::u16string_view text)
{
    const bool compressed = FitsCompressed(text);
    data.U8(static_cast<std::uint8_t>(text.size())).U8(compressed ? 0 : 1).Chars(text, compressed);
}

void AddBof(BiffStream& stream, std::uint16_t substream)
{
    RecordData data;
    data.U16(kBiff8).U16(substream).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
    stream.Add(Id::Bof, data);
}

void AddWriteAccess(BiffStream& stream)
{
    RecordData data;
    // An empty string, made of a 16-bit length and a flag byte, padded with spaces to the fixed
    // record size: 3 + 109 = 112 bytes.
    data.U16(0).U8(0).Fill(109, ' ');
    stream.Add(Id::WriteAccess, data);
}

void AddFonts(BiffStream& stream)
{
    // Font index 4 does not exist in BIFF, so four fonts make indexes 0 to 3 valid.
    for (int i = 0; i < 4; ++i) {
        RecordData data;
        data.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
        AddShortString(data, u"Arial");
        stream.Add(Id::Font, data);
    }
}

// The fields come to 20 bytes, the size of a BIFF8 XF record; callers vary only the font, the type
// word and the used attributes.
void AddXf(BiffStream& stream, std::uint16_t font, std::uint16_t typeAndProtection,
           std::uint8_t usedAttributes)
{
    RecordData data;
    data.U16(font).U16(0).U16(typeAndProtection).U8(0x20).U8(0).U8(0).U8(usedAttributes);
    data.U32(0).U32(0).U16(0x20C0);
    stream.Add(Id::Xf, data);
}

// Cells refer to these formats by position, so the order of the calls fixes the indexes. The first
// call and the loop over fourteen fonts fill 0 to 14, which puts the last two at 15 and 16, the
// values of kDefaultCellXf and kTextCellXf. A format added or removed ahead of them would shift
// the format of every cell.
void AddFormats(BiffStream& stream)
{
    constexpr std::uint16_t kStyleXf = 0xFFF5;
    AddXf(stream, 0, kStyleXf, 0x00);
    constexpr std::array<std::uint16_t, 14> kOutlineFonts{1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const std::uint16_t font : kOutlineFonts)
        AddXf(stream, font, kStyleXf, 0xF4);
    AddXf(stream, 0, 0x0001, 0x00);
    AddXf(stream, 0, 0x0009, 0x00);
    RecordData style;
    style.U16(0x8000).U8(0).U8(0xFF);
    stream.Add(Id::Style, style);
}

// The workbook-level name over the table, as the driver defines it for the table it creates.
// The book's own sheets as external references, one per sheet, for the names' formulas.
void AddSheetReferences(BiffStream& stream, std::uint16_t sheets)
{
    RecordData supBook;
    supBook.U16(sheets).U16(0x0401);
    stream.Add(Id::SupBook, supBook);
    RecordData externSheet;
    // Entry i names sheet i as both its first and its last sheet, so a formula can use the sheet
    // number directly as its index here. Two sheets give the entries (0, 0, 0) and (0, 1, 1).
    externSheet.U16(sheets);
    for (std::uint16_t i = 0; i < sheets; ++i)
        externSheet.U16(0).U16(i).U16(i);
    stream.Add(Id::ExternSheet, externSheet);
}

// The range starts at the sheet's first cell and includes the header row. Both limits are
// zero-based and inclusive: a table with 3 data rows and 2 columns arrives with lastRow 3 and
// lastColumn 1.
void AddTableName(BiffStream& stream, std::u16string_view name, std::uint16_t sheet, std::uint16_t lastRow,
                  std::uint16_t lastColumn)
{
    constexpr std::uint8_t kArea3d = 0x3B;
    RecordData formula;
    formula.U8(kArea3d).U16(sheet).U16(0).U16(lastRow).U16(0).U16(lastColumn);
    const bool compressed = FitsCompressed(name);
    RecordData data;
    // The formula's size, 11 bytes, is stated ahead of the name, while the formula itself follows
    // the name; that is why it is built first.
    data.U16(0).U8(0).U8(static_cast<std::uint8_t>(name.size()))
        .U16(static_cast<std::uint16_t>(formula.Size())).U16(0).U16(0).U32(0);
    data.U8(compressed ? 0 : 1).Chars(name, compressed);
    for (const std::uint8_t byte : formula.Bytes())
        data.U8(byte);
    stream.Add(Id::Name, data);
}

// The cell records of the sheet, in row blocks, and the extent they cover.
struct SheetCells {
    BiffStream records;
    // One past the last row that holds a cell: empty rows in between count, trailing ones do not.
    std::uint32_t rowCount = 0;
};

// One cell reduced to what its record needs. The defaults describe a number; text replaces both
// the format and the record id.
struct Cell {
    std::uint16_t column = 0;
    std::uint16_t xf = kDefaultCellXf;
    std::uint16_t id = Id::Number;
    RecordData value;
};

// Returns only the cells that get a record, in ascending column order. Each carries its own column
// because skipped cells leave gaps: "a", an empty text and 2.5 give cells in columns 0 and 2.
std::vector<Cell> RowCells(const std::vector<XlsCell>& row, SharedStringTable& strings)
{
    std::vector<Cell> cells;
    for (std::size_t column = 0; column < row.size(); ++column) {
        Cell cell;
        cell.column = static_cast<std::uint16_t>(column);
        if (const auto* text = std::get_if<std::string>(&row[column])) {
            // An empty text is stored as NULL, that is as no cell.
            if (text->empty())
                continue;
            cell.id = Id::LabelSst;
            cell.xf = kTextCellXf;
            // The record holds just the index in the shared table, so equal texts, even on
            // different sheets, store the same number.
            cell.value.U32(strings.Add(Utf8ToUtf16(*text)));
        } else if (const auto* number = std::get_if<double>(&row[column])) {
            const auto stored = StoredXlsNumber(*number);
            if (!stored)
                continue;
            cell.value.F64(*stored);
        } else {
            continue;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

// Within a block the Row records of all its rows come first and the cells follow, row by row. A
// row without cells gets no record at all.
void AddRowBlock(BiffStream& stream, std::uint32_t firstRow,
                 const std::vector<std::vector<Cell>>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty())
            continue;
        RecordData data;
        // The end column is exclusive: cells in columns 1 to 4 give 1 and 5. Taking front and back
        // depends on the ascending order that RowCells keeps.
        data.U16(static_cast<std::uint16_t>(firstRow + i)).U16(rows[i].front().column)
            .U16(static_cast<std::uint16_t>(rows[i].back().column + 1)).U16(0x00FF).U16(0).U16(0)
            .U32(0x000F0100);
        stream.Add(Id::Row, data);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const Cell& cell : rows[i]) {
            RecordData data;
            data.U16(static_cast<std::uint16_t>(firstRow + i)).U16(cell.column).U16(cell.xf);
            // The value ends the record: four bytes for a string index, eight for a number.
            for (const std::uint8_t byte : cell.value.Bytes())
                data.U8(byte);
            stream.Add(cell.id, data);
        }
    }
}

SheetCells BuildCells(const XlsTable& table, SharedStringTable& strings)
{
    // The column names become sheet row 0, so the data row at index n lands in sheet row n + 1.
    std::vector<XlsCell> header(table.columns.begin(), table.columns.end());
    SheetCells sheet;
    std::vector<std::vector<Cell>> block;
    const std::size_t rowCount = table.rows.size() + 1;
    for (std::size_t row = 0; row < rowCount; ++row) {
        block.push_back(RowCells(row == 0 ? header : table.rows[row - 1], strings));
        if (!block.back().empty())
            sheet.rowCount = static_cast<std::uint32_t>(row + 1);
        if (block.size() == kRowsPerBlock || row + 1 == rowCount) {
            // The block ends with the current row, and its first row is counted back from there.
            // With 40 sheet rows the second block is written at row 39 with 8 rows in it, so it
            // starts at 39 + 1 - 8 = 32.
            AddRowBlock(sheet.records, static_cast<std::uint32_t>(row + 1 - block.size()), block);
            block.clear();
        }
    }
    return sheet;
}

// Nothing here depends on the table, so every sheet gets the same records.
void AddSheetSettings(BiffStream& stream)
{
    stream.Add(Id::CalcMode, Word(1));
    stream.Add(Id::CalcCount, Word(100));
    stream.Add(Id::RefMode, Word(1));
    stream.Add(Id::Iteration, Word(0));
    RecordData delta;
    delta.F64(0.001);
    stream.Add(Id::Delta, delta);
    stream.Add(Id::SaveRecalc, Word(1));
    stream.Add(Id::PrintHeaders, Word(0));
    stream.Add(Id::PrintGridlines, Word(0));
    stream.Add(Id::GridSet, Word(1));
    RecordData guts;
    guts.U16(0).U16(0).U16(0).U16(0);
    stream.Add(Id::Guts, guts);
    RecordData rowHeight;
    rowHeight.U16(0).U16(0x00FF);
    stream.Add(Id::DefaultRowHeight, rowHeight);
    stream.Add(Id::WsBool, Word(0x04C1));

    stream.Add(Id::Header);
    stream.Add(Id::Footer);
    stream.Add(Id::HCenter, Word(0));
    stream.Add(Id::VCenter, Word(0));
    RecordData setup; // A4, 100 %, portrait, 600 dpi, half-inch header and footer margins
    setup.U16(9).U16(100).U16(1).U16(1).U16(1).U16(0x0002).U16(600).U16(600);
    setup.F64(0.5).F64(0.5).U16(1);
    stream.Add(Id::Setup, setup);
    stream.Add(Id::DefColWidth, Word(8));
}

void AddSheetWindow(BiffStream& stream, bool selected)
{
    // Only the first sheet is selected and shown.
    constexpr std::uint16_t kSelectedAndShown = 0x0600;
    RecordData window;
    // For the other sheets clearing the two bits turns 0x06B6 into 0x00B6.
    window.U16(selected ? 0x06B6 : 0x06B6 & ~kSelectedAndShown).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0);
    stream.Add(Id::Window2, window);
    RecordData selection; // A1
    selection.U8(3).U16(0).U16(0).U16(0).U16(1).U16(0).U16(0).U8(0).U8(0);
    stream.Add(Id::Selection, selection);
}

BiffStream BuildSheet(const XlsTable& table, SharedStringTable& strings, bool first)
{
    // The cells are built ahead of the sheet itself because the Dimensions record, which precedes
    // them in the stream, needs their row count.
    const SheetCells cells = BuildCells(table, strings);
    BiffStream sheet;
    AddBof(sheet, kWorksheetSubstream);
    AddSheetSettings(sheet);
    RecordData dimensions;
    // Both ends are exclusive. A header with 3 filled data rows and 2 columns gives rows 0 to 4
    // and columns 0 to 2.
    dimensions.U32(0).U32(cells.rowCount).U16(0)
        .U16(static_cast<std::uint16_t>(table.columns.size())).U16(0);
    sheet.Add(Id::Dimensions, dimensions);
    sheet.Append(cells.records);
    AddSheetWindow(sheet, first);
    sheet.Add(Id::Eof);
    return sheet;
}

void AddWorkbookSettings(BiffStream& stream, std::uint16_t sheets)
{
    stream.Add(Id::InterfaceHdr, Word(kUtf16CodePage));
    stream.Add(Id::Mms, Word(0));
    stream.Add(Id::InterfaceEnd);
    AddWriteAccess(stream);
    stream.Add(Id::CodePage, Word(kUtf16CodePage));
    stream.Add(Id::Dsf, Word(0));
    RecordData tabs;
    // The tab numbers start at 1, unlike the zero-based sheet indexes used elsewhere: three sheets
    // give 1, 2, 3.
    for (std::uint16_t i = 1; i <= sheets; ++i)
        tabs.U16(i);
    stream.Add(Id::TabId, tabs);
    for (const std::uint16_t id : {Id::WindowProtect, Id::Protect, Id::Password, Id::Prot4Rev,
                                   Id::Prot4RevPass})
        stream.Add(id, Word(0));
    RecordData window;
    window.U16(0x01E0).U16(0x005A).U16(0x3FCF).U16(0x2A4E).U16(0x0038).U16(0).U16(0).U16(1)
        .U16(0x0258);
    stream.Add(Id::Window1, window);
    stream.Add(Id::Backup, Word(0));
    stream.Add(Id::HideObj, Word(0));
    stream.Add(Id::DateMode, Word(0));
    stream.Add(Id::Precision, Word(1));
    stream.Add(Id::RefreshAll, Word(0));
    stream.Add(Id::BookBool, Word(0));
}

} // namespace

std::optional<double> StoredXlsNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Fixed notation of the largest double takes 309 digits before the point.
    std::array<char, 400> text{};
    // The longest result, with sign, point and four decimals, has 315 characters, so the buffer
    // suffices and the outcome needs no check. Neither conversion depends on the locale. 2.34567
    // is printed as 2.3457, and that is the value stored.
    const auto printed =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 4);
    double stored = 0.0;
    std::from_chars(text.data(), printed.ptr, stored);
    // "-0.0000" reads back as negative zero; a cell shows and sums it as plain zero.
    return stored + 0.0;
}

std::vector<std::uint8_t> BuildWorkbookStream(const XlsTable& table)
{
    return BuildWorkbookStream(std::vector<XlsTable>{table});
}

std::vector<std::uint8_t> BuildWorkbookStream(const std::vector<XlsTable>& tables)
{
    // Shared by all sheets, and complete only after the loop below. A string added after WriteTo
    // would have an index without an entry in the file.
    SharedStringTable strings;
    std::vector<BiffStream> sheets;
    for (std::size_t i = 0; i < tables.size(); ++i)
        sheets.push_back(BuildSheet(tables[i], strings, i == 0));
    const auto count = static_cast<std::uint16_t>(tables.size());

    BiffStream book;
    AddBof(book, kGlobalsSubstream);
    AddWorkbookSettings(book, count);
    AddFonts(book);
    AddFormats(book);
    book.Add(Id::UsesElfs, Word(1));

    std::vector<std::size_t> sheetOffsetFields;
    for (const XlsTable& table : tables) {
        // The offset field is the first in the record's data, right behind the four-byte header.
        // Its position has to be taken before Add: a stream of 1000 bytes puts it at 1004.
        sheetOffsetFields.push_back(book.Size() + 4);
        RecordData boundSheet;
        boundSheet.U32(0).U8(0).U8(0);
        AddShortString(boundSheet, Utf8ToUtf16(table.name));
        book.Add(Id::BoundSheet, boundSheet);
    }

    RecordData country;
    country.U16(86).U16(86);
    book.Add(Id::Country, country);
    AddSheetReferences(book, count);
    // Entry i of the sheet references, name i and sheet i belong together, so the tables keep the
    // same order throughout. Each needs at least one column, or the last column index would wrap
    // around.
    for (std::uint16_t i = 0; i < count; ++i)
        AddTableName(book, Utf8ToUtf16(tables[i].name), i, static_cast<std::uint16_t>(tables[i].rows.size()),
                     static_cast<std::uint16_t>(tables[i].columns.size() - 1));
    // The lookup index written here contains positions in this stream, so nothing may be inserted
    // ahead of it later.
    strings.WriteTo(book);
    book.Add(Id::Eof);

    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // At this point the stream ends exactly where sheet i will begin, so the patch has to come
        // before the append.
        book.PatchU32(sheetOffsetFields[i], static_cast<std::uint32_t>(book.Size()));
        book.Append(sheets[i]);
    }
    return book.Bytes();
}

} // namespace host
