/*
 * Checks tables against the limits of the .xls format and writes them as one workbook file. The
 * checks go through name, columns and rows and stop at the first problem, whose message they
 * return; an empty optional means there is none. Only when every table has passed is the stream
 * built, wrapped in its container and written, so a rejected table never reaches the disk.
 * Failures that these three steps report or throw come back as false with a message.
 */
#include "host/xls/XlsWriter.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <string_view>

#include "host/FileIo.h"
#include "host/text/Messages.h"
#include "host/xls/CompoundFile.h"
#include "host/xls/Utf16.h"
#include "host/xls/WorkbookStream.h"

namespace host {

namespace {

bool IsAsciiLetter(char16_t unit)
{
    // The range test has to come first: the cast alone would turn U+0141 into 0x41, the letter
    // "A".
    return unit < 0x80 && std::isalpha(static_cast<unsigned char>(unit));
}

bool IsAsciiDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

std::size_t CountWhile(std::u16string_view text, std::size_t from, bool (*test)(char16_t))
{
    std::size_t end = from;
    while (end < text.size() && test(text[end]))
        ++end;
    return end - from;
}

// "A1" or "XFD65536", and "R", "C", "R1C1" and the like: a defined name of that shape would
// read as a cell reference.
bool LooksLikeCellReference(std::u16string_view name)
{
    // One to three letters and then nothing but digits: "AB12" matches, while "AB" has no digits
    // and "ABCD1" has a letter too many.
    const std::size_t letters = CountWhile(name, 0, IsAsciiLetter);
    if (letters >= 1 && letters <= 3 && letters < name.size() &&
        CountWhile(name, letters, IsAsciiDigit) == name.size() - letters)
        return true;
    // Each axis is optional, in either case and with or without digits, but R must precede C:
    // "r2c" is consumed to its end and matches, whereas "CR" stops after the C and does not.
    std::size_t at = 0;
    for (const char16_t axis : {u'R', u'C'}) {
        if (at < name.size() && (name[at] == axis || name[at] == axis + (u'a' - u'A'))) {
            ++at;
            at += CountWhile(name, at, IsAsciiDigit);
        }
    }
    return at > 0 && at == name.size();
}

std::optional<std::string> TableNameProblem(const std::string& utf8)
{
    // The limits count UTF-16 units, as the file stores them, and not UTF-8 bytes.
    const std::u16string name = Utf8ToUtf16(utf8);
    if (name.empty())
        return MessageText(MessageId::XlsTableNoName);
    if (name.size() > kXlsMaxSheetNameCharacters)
        return MessageText(MessageId::XlsTableNameTooLong, {utf8});
    const auto isNameCharacter = [](char16_t unit) {
        // Every unit from 0x80 up counts as a name character, so accented letters pass, as do both
        // halves of a surrogate pair.
        return unit >= 0x80 || IsAsciiLetter(unit) || IsAsciiDigit(unit) || unit == u'_' ||
               unit == u'.';
    };
    const bool validStart = !IsAsciiDigit(name.front()) && name.front() != u'.';
    if (!validStart || !std::all_of(name.begin(), name.end(), isNameCharacter) ||
        LooksLikeCellReference(name))
        return MessageText(MessageId::XlsTableNameNotRange, {utf8});
    return std::nullopt;
}

std::optional<std::string> TextProblem(const std::string& text, const std::string& where)
{
    // A character outside the basic plane counts as two.
    const std::size_t length = Utf8ToUtf16(text).size();
    if (length <= kXlsMaxCellCharacters)
        return std::nullopt;
    return MessageText(MessageId::XlsTextTooLong, {where, length, kXlsMaxCellCharacters});
}

std::optional<std::string> ColumnsProblem(const std::vector<std::string>& columns)
{
    if (columns.empty())
        return MessageText(MessageId::XlsNoColumns);
    if (columns.size() > kXlsMaxColumns)
        return MessageText(MessageId::XlsTooManyColumns, {columns.size(), kXlsMaxColumns});
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string where = MessageText(MessageId::XlsColumnName, {i + 1});
        if (columns[i].empty())
            return MessageText(MessageId::XlsColumnNameEmpty, {i + 1});
        if (auto problem = TextProblem(columns[i], where))
            return problem;
    }
    return std::nullopt;
}

// A row may be shorter than the header but not longer. Only texts are measured; a number that no
// cell can hold is left out later by StoredXlsNumber.
std::optional<std::string> RowsProblem(const XlsTable& table)
{
    if (table.rows.size() > kXlsMaxDataRows)
        return MessageText(MessageId::XlsTooManyRows, {table.rows.size(), kXlsMaxDataRows});
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        if (row.size() > table.columns.size())
            return MessageText(MessageId::XlsRowTooManyCells, {r + 1, row.size(), table.columns.size()});
        for (std::size_t c = 0; c < row.size(); ++c) {
            const auto* text = std::get_if<std::string>(&row[c]);
            if (!text)
                continue;
            // The width check above keeps table.columns[c] within range.
            if (auto problem = TextProblem(*text, MessageText(MessageId::XlsDataRowColumn, {r + 1, table.columns[c]})))
                return problem;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> XlsTableProblem(const XlsTable& table)
{
    if (auto problem = TableNameProblem(table.name))
        return problem;
    // The columns go before the rows, whose width is checked against them and whose messages quote
    // their names.
    if (auto problem = ColumnsProblem(table.columns))
        return problem;
    return RowsProblem(table);
}

bool WriteXlsTable(const std::filesystem::path& path, const XlsTable& table, std::string& error)
{
    return WriteXlsWorkbook(path, {table}, error);
}

bool WriteXlsWorkbook(const std::filesystem::path& path, const std::vector<XlsTable>& tables, std::string& error)
{
    const auto fail = [&](std::string_view reason) {
        error = MessageText(MessageId::XlsCannotWrite, {path.string(), reason});
        return false;
    };
    if (tables.empty())
        return fail(MessageText(MessageId::XlsNoTable));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (auto problem = XlsTableProblem(tables[i]))
            return fail(*problem);
        // Looking only at earlier tables tests each pair once.
        for (std::size_t j = 0; j < i; ++j)
            if (tables[j].name == tables[i].name)
                return fail(MessageText(MessageId::XlsTwoTablesNamed, {tables[i].name}));
    }
    try {
        const std::vector<std::uint8_t> stream = BuildWorkbookStream(tables);
        std::vector<std::uint8_t> file;
        // Kept apart from error because fail builds the final message around it, adding the path.
        std::string reason;
        if (!WrapWorkbookStream(stream, file, reason))
            return fail(reason);
        const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
        if (!WriteOutputFile(path, bytes, reason))
            return fail(reason);
    } catch (const std::bad_alloc&) {
        // This handler has to precede the general one, since bad_alloc is a std::exception too.
        return fail(MessageText(MessageId::XlsNoMemory));
    } catch (const std::exception& exception) {
        return fail(exception.what());
    }
    return true;
}

} // namespace host
