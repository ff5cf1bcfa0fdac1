/*
 * Numbers voices from one run-wide counter; the first is 1, leaving 0 free.
 */
#include "engine/audio/AudioBackend.h"

namespace qv {

VoiceId AudioBackend::NextVoiceId() {
    static VoiceId next = 0;
    return ++next;
}

}  // namespace qv
