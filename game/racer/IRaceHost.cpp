/*
 * Holds the installed race host and falls back to one static default object.
 */
#include "game/racer/IRaceHost.h"

namespace quorvex {

IRaceHost& IRaceHost::Get() {
    static IRaceHost defaults;
    return current ? *current : defaults;
}

void IRaceHost::SetCurrent(IRaceHost* host) {
    current = host;
}

}  // namespace quorvex
