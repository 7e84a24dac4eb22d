/*
 * Wraps a finished workbook stream in a compound file built in memory with libgsf and returns the
 * file's bytes. Three outputs are stacked: a memory sink, the container writing into it, and the
 * child stream inside the container. They are closed from the innermost outwards, and the bytes
 * are taken only at the end, so a failed step returns false with a message and leaves the file
 * vector untouched.
 */
#include "host/xls/CompoundFile.h"
#include "host/text/Messages.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <memory>

namespace host {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

// Root entry class of a workbook saved by the spreadsheet program, in file byte order.
constexpr guint8 kWorkbookClassId[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

std::string OutputError(GsfOutput* output)
{
    // The GError remains the property of the output, so its message is copied into a string.
    const GError* error = gsf_output_error(output);
    return error && error->message ? std::string(error->message) : MessageText(MessageId::XlsCompoundNotBuilt);
}

} // namespace

bool WrapWorkbookStream(std::span<const std::uint8_t> workbook, std::vector<std::uint8_t>& file,
                        std::string& error)
{
    // Declared first and therefore released last: the container writes into it.
    GObjectPtr<GsfOutput> sink(gsf_output_memory_new());
    GObjectPtr<GsfOutfile> container(gsf_outfile_msole_new(sink.get()));
    if (!container) {
        error = MessageText(MessageId::XlsCompoundNotCreated);
        return false;
    }
    GsfOutput* root = GSF_OUTPUT(container.get());
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(container.get()), kWorkbookClassId);

    // The stream must be complete and closed before the container closes: libgsf writes a
    // large stream straight into the sink.
    GObjectPtr<GsfOutput> stream(gsf_outfile_new_child(container.get(), "Workbook", FALSE));
    if (!stream) {
        error = OutputError(root);
        return false;
    }
    if (!gsf_output_write(stream.get(), workbook.size(), workbook.data()) ||
        !gsf_output_close(stream.get())) {
        error = OutputError(stream.get());
        return false;
    }
    if (!gsf_output_close(root)) {
        error = OutputError(root);
        return false;
    }
    // The sink is closed here only if closing the container has not done so already.
    if (!gsf_output_is_closed(sink.get()) && !gsf_output_close(sink.get())) {
        error = OutputError(sink.get());
        return false;
    }
    const auto size = static_cast<std::size_t>(gsf_output_size(sink.get()));
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // The array belongs to the sink and has to be copied before the sink is released on return.
    file.assign(bytes, bytes + size);
    return true;
}

} // namespace host
