/*
 * Keeps the tool's single RIState and a count of message boxes shown. Both are cleared by the
 * program-wide reset registered through GlobalStateReset. RadImmun hands out the record to
 * everyone; RIMessage counts each box it opens.
 */
#include "radiated/immunity/ri_state.h"

#include "util/global_state.h"
#include "util/ui_port.h"

namespace {

RIState state;
int messagesShown = 0;
const GlobalStateReset stateReset([] {
    state = RIState{};
    messagesShown = 0;
});

}  // namespace

RILoadTable DefaultRILoadTable() {
    RILoadTable t;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            t.LoadType[r][c] = res;
            t.Rs[r][c] = 50;
            t.Rp[r][c] = 1000;
            t.Ls[r][c] = t.Lp[r][c] = 1e-8;
            t.Cs[r][c] = t.Cp[r][c] = 1e-11;
        }
    return t;
}

RIState& RadImmun() { return state; }

void RIMessage(const std::string& text, const std::string& caption) {
    ++messagesShown;
    Ui().MessageBox(text, caption, OkCancelNoticeFlags(caption));
}

int RIMessagesShown() { return messagesShown; }
