#pragma once

// Cuts the text that arrives on a connection into whole messages. The protocol has no
// delimiter, so the cut follows the known layouts: a fixed-length message is kept until the
// rest arrives, while chat, names and file names run to the end of what has arrived. Text
// that begins no known message is handed back whole as unknown, so one stray byte costs at
// most the rest of its read.

#include "net/messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace net {

// One cut piece of the stream.
struct Frame {
    enum Kind {
        Whole, // a message of a known layout (the codec still checks its fields)
        Unknown, // text that begins no message of the sender
        Dropped, // an incomplete message given up on
    } kind
        = Whole;
    std::string wire;
};

class Reader {
public:
    // A reader for what `sender` sends.
    explicit Reader(Sender sender)
        : m_sender(sender)
    {
    }

    // What is kept back after the last feed.
    enum class Pending {
        None,
        // Complete as it stands, but a longer message may begin the same way ("SV" and
        // "SVT" + letter; a bare "FEnde", "Z3" without a name): deliver it after a short wait.
        Ambiguous,
        // The start of a fixed-length message: drop it if the rest does not come in time.
        Incomplete,
    };

    // Appends received bytes and returns every message they complete, in order.
    std::vector<Frame> Feed(std::string_view bytes);

    // The wait is over: an ambiguous rest is delivered whole, an incomplete one is dropped.
    std::vector<Frame> Expire();

    Pending PendingState() const { return m_pending; }
    const std::string& PendingText() const { return m_buffer; }

    // Server side: after the last record the client's acknowledgement is the long one, so a
    // bare "G" + marker is then the start of it rather than a message of its own.
    void ExpectTransferEnd(bool on) { m_expectTransferEnd = on; }

    // Forgets everything kept back (the connection ended).
    void Clear();

private:
    // How long the message at the front of the buffer is; 0 when it cannot be cut yet.
    struct Cut {
        std::size_t length = 0; // 0: wait (see m_pending)
        bool unknown = false;
        bool ambiguous = false;
    };
    Cut CutFront(std::string_view text) const;
    // The length of the message of one side's own kinds at the front of `text`.
    std::size_t CutFromServer(std::string_view text) const;
    std::size_t CutFromClient(std::string_view text) const;

    Sender m_sender;
    bool m_expectTransferEnd = false;
    std::string m_buffer;
    Pending m_pending = Pending::None;
};

} // namespace net
