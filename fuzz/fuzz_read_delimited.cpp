// Any bytes as a CSV, TSV or clipboard-layout file: read and arranged in each layout without a
// crash, or refused with a file error; a table read is whole, and the table written as CSV
// reads back to the same scores bit for bit.
#include "FuzzCheck.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

const TNumberFormat Dot{".", ","};
const TNumberFormat Comma{",", "."};

void CheckWhole(const TImportedTable &table)
{
    FUZZ_CHECK(table.Raters >= 0 && table.Codings >= 0);
    if (table.Raters == 0 || table.Codings == 0)
        return;
    FUZZ_CHECK(table.Columns.size() == static_cast<size_t>(table.Raters));
    for (const std::vector<double> &column : table.Columns)
        FUZZ_CHECK(column.size() == static_cast<size_t>(table.Codings));
    FUZZ_CHECK(table.RaterNames.empty() || table.RaterNames.size() == table.Columns.size());
    FUZZ_CHECK(table.CodingNames.empty() ||
               table.CodingNames.size() == static_cast<size_t>(table.Codings));
}

void CheckRoundTrip(TImportedTable table)
{
    TICCCalculation original;
    StoreInCalculation(std::move(table), original);
    const std::string csv = TableAsDelimited(original, {}, ',');
    TReadOptions options;
    options.Format = TInputFormat::if_Csv;
    options.Header = TInterpretChoice::ic_Yes;
    options.Labels = TInterpretChoice::ic_Yes;
    TICCCalculation reread;
    StoreInCalculation(ArrangeTable(ReadFileContent(csv, "out.csv", options, Dot), options),
                       reread);
    FUZZ_CHECK(reread.maxrater() == original.maxrater());
    FUZZ_CHECK(reread.maxcoding() == original.maxcoding());
    for (int32_t r = 0; r < original.maxrater(); ++r) {
        FUZZ_CHECK(reread.GetRaterName(r) == original.GetRaterName(r));
        for (int32_t i = 0; i < original.maxcoding(); ++i) {
            const double a = original.GetEventData(r, i);
            const double b = reread.GetEventData(r, i);
            FUZZ_CHECK(std::memcmp(&a, &b, sizeof a) == 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the format and the locale; the rest is the file.
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const TInputFormat formats[] = {TInputFormat::if_Csv, TInputFormat::if_Tsv,
                                    TInputFormat::if_Text, TInputFormat::if_Auto};
    TReadOptions options;
    options.Format = formats[mode % 4];
    const TNumberFormat &locale = (mode & 4) != 0 ? Comma : Dot;
    TFileContent content;
    try {
        content = ReadFileContent(bytes, "fuzz.csv", options, locale);
    } catch (const TRatingFileError &) {
        return 0;
    }
    for (const TTableLayout layout :
         {TTableLayout::tl_Wide, TTableLayout::tl_Transposed, TTableLayout::tl_Long}) {
        options.Layout = layout;
        try {
            TImportedTable table = ArrangeTable(content, options);
            CheckWhole(table);
            if (layout == TTableLayout::tl_Wide)
                CheckRoundTrip(std::move(table));
        } catch (const TRatingFileError &) {
        }
    }
    return 0;
}
