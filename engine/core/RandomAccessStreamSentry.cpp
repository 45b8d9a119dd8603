/*
 * Wraps the given random-access stream in a new SentryInputStream and returns it through the
 * reference-counted out pointer.
 */
#include "engine/core/RandomAccessStreamSentry.h"

namespace kol::impl {

void RandomAccessStreamSentry::MakeInputStream(RefCounterPtr<InputStream>& out,
                                               InputRandomAccessStream* stream) {
    out = new SentryInputStream(stream);
}

}  // namespace kol::impl
