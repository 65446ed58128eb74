/*
 * Keeps a chess position as per-kind and per-colour bitboards plus a square array, with two 64-bit
 * hash words, key and lock, updated by XOR on every change. The board is built from a
 * rules::PositionNode only after positions the search could not handle are refused. MakeMove and
 * MakeNullMove write the next position into a separate destination, so the const source stays as
 * the parent. Move generation starts from ComputeCheckInfo (checkers and pinned pieces) and, for
 * checking moves, ComputeCheckSquares, both taken from the same board that is passed to the
 * generators. One MoveWriter template writes king steps, castlings, piece moves and pawn moves
 * under target, origin and evasion masks, and the public generators, IsLegalMove, HasLegalMove and
 * MatesAfter combine its parts; squares run 0..63, and a step toward black's side adds 8.
 */
#include "solver/search_board.h"

#include "rules/attacks.h"
#include "rules/validation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace solver {

namespace {

using rules::MoveKind;

// Random words for the hashes: index 0 of each array feeds SearchBoard::key and index 1 feeds
// SearchBoard::lock. Piece codes run from -6 to 6, so the +6 offset fills 13 rows, and castling
// rows are indexed by the 4-bit rights mask.
struct HashTables {
    std::uint64_t piece[2][13][64]; // [word][code + 6][square]
    std::uint64_t castling[2][16];
    std::uint64_t ep[2][64];
    std::uint64_t side[2];
};

// SplitMix64: a fixed seed gives the same hash words in every run.
std::uint64_t NextRandom(std::uint64_t& state)
{
    // The state is advanced in place, so successive calls draw successive words of one stream.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

HashTables BuildHashTables()
{
    HashTables h {};
    // With a fixed seed the words depend only on the drawing order below, so reordering these
    // loops changes every hash.
    std::uint64_t state = 0x5A4F52495F4C414Eull;
    for (int w = 0; w < 2; ++w) {
        for (auto& code : h.piece[w])
            for (auto& word : code)
                word = NextRandom(state);
        for (auto& word : h.castling[w])
            word = NextRandom(state);
        for (auto& word : h.ep[w])
            word = NextRandom(state);
        h.side[w] = NextRandom(state);
    }
    return h;
}

// Built once at static initialisation; every board hashes with these same words.
const HashTables Hash = BuildHashTables();

// Castling rights that survive a move touching a square (king homes and rook corners).
constexpr std::array<std::uint8_t, 64> KeepRights = [] {
    // Squares not listed keep all four rights.
    std::array<std::uint8_t, 64> keep {};
    keep.fill(0xF);
    // A move from or onto a rook corner drops only that rook's right: for example, a rook leaving
    // 0 or a capture landing on 0 keeps every right but WhiteLong. The king homes 4 and 60 are not
    // listed, because MakeMove clears both rights whenever a king moves.
    keep[0] = static_cast<std::uint8_t>(0xF & ~WhiteLong);
    keep[7] = static_cast<std::uint8_t>(0xF & ~WhiteShort);
    keep[56] = static_cast<std::uint8_t>(0xF & ~BlackLong);
    keep[63] = static_cast<std::uint8_t>(0xF & ~BlackShort);
    return keep;
}();

// Code 0 (an empty square) would read as black, so callers pass only piece codes.
inline int ColourOf(int code) { return code > 0 ? WhiteIndex : BlackIndex; }

// XOR-flips one piece in the bitboards and in both hash words but leaves squares[] alone; a second
// call undoes the first, which makes Put and Remove inverses. Putting a piece onto an occupied
// square would corrupt the bitboards, so callers clear the target first.
inline void Toggle(SearchBoard& b, int code, int sq)
{
    const Bitboard bit = Bit(sq);
    const int kind = code < 0 ? -code : code;
    b.byKind[kind] ^= bit;
    b.byColour[ColourOf(code)] ^= bit;
    b.occupied ^= bit;
    b.key ^= Hash.piece[0][code + 6][sq];
    b.lock ^= Hash.piece[1][code + 6][sq];
}

inline void Put(SearchBoard& b, int code, int sq)
{
    Toggle(b, code, sq);
    b.squares[sq] = static_cast<std::int8_t>(code);
}

// Reads the code from squares[] before zeroing it, so the square must still hold the piece being
// removed.
inline void Remove(SearchBoard& b, int sq)
{
    Toggle(b, b.squares[sq], sq);
    b.squares[sq] = 0;
}

// Swaps the old rights' hash term for the new one, so the hash always carries exactly one castling
// term, even for rights 0.
inline void SetCastling(SearchBoard& b, std::uint8_t rights)
{
    b.key ^= Hash.castling[0][b.castling] ^ Hash.castling[0][rights];
    b.lock ^= Hash.castling[1][b.castling] ^ Hash.castling[1][rights];
    b.castling = rights;
}

// -1 means no en-passant square and adds no hash term; for example, moving from -1 to 20 adds only
// ep[..][20].
inline void SetEp(SearchBoard& b, int sq)
{
    if (b.epSquare >= 0) {
        b.key ^= Hash.ep[0][b.epSquare];
        b.lock ^= Hash.ep[1][b.epSquare];
    }
    b.epSquare = static_cast<std::int8_t>(sq);
    if (sq >= 0) {
        b.key ^= Hash.ep[0][sq];
        b.lock ^= Hash.ep[1][sq];
    }
}

// Why the castling and en-passant bytes of a record do not fit its board, or empty.
std::string RightsProblem(const rules::PositionNode& node, const SearchBoard& b)
{
    struct Right {
        std::uint8_t flag;
        int king, rook, code;
    };
    // Each right needs its own-colour king on 4 or 60 and the rook on the matching corner; a flag
    // other than 1 counts as no right.
    const Right rights[4] = { { node.castleWhiteShort, 4, 7, 1 }, { node.castleWhiteLong, 4, 0, 1 },
        { node.castleBlackShort, 60, 63, -1 }, { node.castleBlackLong, 60, 56, -1 } };
    for (const Right& r : rights) {
        if (r.flag == 1
            && (b.squares[r.king] != r.code * rules::King
                || b.squares[r.rook] != r.code * rules::Rook))
            return "castling right without king and rook at home";
    }
    // 0 in the record means there is no en-passant square.
    if (node.epSquare == 0)
        return {};
    if (!rules::IsOnBoard(node.epSquare))
        return "en-passant square off the board";
    const int ep = IndexOfCode(node.epSquare);
    const int dir = b.side == WhiteIndex ? 8 : -8; // from the passed square to the pawn
    const int pawn = b.side == WhiteIndex ? -rules::Pawn : rules::Pawn;
    const int rank = RankOfIndex(ep);
    // With white to move the square must lie on rank index 5 and be empty, with ep + 8 empty and a
    // black pawn on ep - 8. For example, ep 44 needs square 52 empty and a black pawn on 36.
    if (rank != (b.side == WhiteIndex ? 5 : 2) || b.squares[ep] != 0 || b.squares[ep + dir] != 0
        || b.squares[ep - dir] != pawn)
        return "en-passant square without the pawn that passed it";
    return {};
}

} // namespace

// Converts the record's square codes to 0..63 indices and keeps piece and kind unchanged; PackedOf
// is the reverse.
Move MoveOf(rules::PackedMove move)
{
    return Move { static_cast<std::uint8_t>(IndexOfCode(move.from)),
        static_cast<std::uint8_t>(IndexOfCode(move.to)), move.piece, move.kind };
}

rules::PackedMove PackedOf(Move move)
{
    return rules::PackedMove { CodeOfIndex(move.from), CodeOfIndex(move.to), move.piece,
        move.kind };
}

// Refuses, in this order: unknown codes, pawns on an edge rank, a king count other than one per
// side, king fields that disagree with the board, excess material, the side not to move in check,
// and rights that do not fit. The first reason found goes to *why when why is not null.
std::optional<SearchBoard> BoardFromNode(const rules::PositionNode& node, std::string* why)
{
    auto refuse = [why](const char* reason) -> std::optional<SearchBoard> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // key, lock and castling start at zero, and Put folds each piece into both hash words as it
    // goes.
    SearchBoard b {};
    b.epSquare = -1;
    b.side = static_cast<std::uint8_t>(rules::SideOf(node.sideToMove) == rules::White ? 0 : 1);
    int kings[2] = { 0, 0 };
    for (int file = 0; file < 8; ++file) {
        for (int rank = 0; rank < 8; ++rank) {
            const int code = node.board[rules::BoardIndex(file, rank)];
            if (code == 0)
                continue;
            if (!rules::IsValidPiece(code))
                return refuse("unknown piece code on the board");
            const int kind = rules::KindOf(code);
            if (kind == rules::Pawn && (rank == 0 || rank == 7))
                return refuse("pawn on the first or last rank");
            const int sq = IndexOf(file, rank);
            if (kind == rules::King) {
                ++kings[ColourOf(code)];
                // For a colour with several kings the last one seen is kept; the count check below
                // refuses such boards.
                b.kingSquare[ColourOf(code)] = static_cast<std::uint8_t>(sq);
            }
            Put(b, code, sq);
        }
    }
    if (kings[0] != 1 || kings[1] != 1)
        return refuse("not exactly one king per side");
    // The record's own king fields must name the same squares the board holds.
    if (CodeOfIndex(b.kingSquare[0]) != node.whiteKing
        || CodeOfIndex(b.kingSquare[1]) != node.blackKing)
        return refuse("stored king square does not hold the king");
    // Material beyond a game's bounds could overrun the move buffers.
    const int material = rules::LegalityCheck(node).code;
    if (material == rules::LegalityCode::TooManyPawns
        || material == rules::LegalityCode::TooManyPieces)
        return refuse("more pawns or promoted pieces than a game can have");
    const int them = b.side ^ 1;
    // Attackers of the waiting king that belong to the side to move; such a position cannot follow
    // a legal move.
    if (AttackersOf(b, b.kingSquare[them], b.side, b.occupied))
        return refuse("the side not to move is in check");
    if (const std::string problem = RightsProblem(node, b); !problem.empty()) {
        if (why)
            *why = problem;
        return std::nullopt;
    }
    std::uint8_t rights = 0;
    rights |= node.castleWhiteShort == 1 ? WhiteShort : 0;
    rights |= node.castleWhiteLong == 1 ? WhiteLong : 0;
    rights |= node.castleBlackShort == 1 ? BlackShort : 0;
    rights |= node.castleBlackLong == 1 ? BlackLong : 0;
    // No castling term is in the hash yet, while b.castling is 0; adding the term for 0 lets
    // SetCastling swap it out like any later change.
    b.key ^= Hash.castling[0][0];
    b.lock ^= Hash.castling[1][0];
    SetCastling(b, rights);
    if (node.epSquare != 0)
        SetEp(b, IndexOfCode(node.epSquare));
    // The side word marks black to move; white to move carries no side term, and every move
    // toggles it.
    if (b.side == BlackIndex) {
        b.key ^= Hash.side[0];
        b.lock ^= Hash.side[1];
    }
    return b;
}

// Writes the position after `move` into dst, starting from a full copy of src; no legality test is
// made. move.piece is the piece that ends on `to`: the king for a castling, the new piece for a
// promotion.
void MakeMove(const SearchBoard& src, SearchBoard& dst, Move move)
{
    dst = src;
    const int us = src.side;
    const int from = move.from;
    const int to = move.to;
    const int moving = src.squares[from];
    // An en-passant square lasts one ply only; the double step below sets a new one.
    SetEp(dst, -1);
    std::uint8_t rights = dst.castling;
    switch (move.kind) {
    case MoveKind::Castling: {
        // Examples: white short castling from 4 to 6 gives corner 7 and rookTo 5; long castling to
        // 2 gives corner 0 and rookTo 3.
        const bool kingSide = FileOfIndex(to) > FileOfIndex(from);
        const int corner = kingSide ? to + 1 : to - 2;
        const int rookTo = (from + to) / 2;
        Remove(dst, from);
        Remove(dst, corner);
        Put(dst, move.piece, to);
        Put(dst, us == WhiteIndex ? rules::Rook : -rules::Rook, rookTo);
        dst.kingSquare[us] = static_cast<std::uint8_t>(to);
        rights &= us == WhiteIndex ? ~(WhiteShort | WhiteLong) : ~(BlackShort | BlackLong);
        break;
    }
    case MoveKind::EnPassant:
        Remove(dst, from);
        // The captured pawn stands on the target's file and on the mover's starting rank, not on
        // `to`: for example, 36 taking on 43 removes the pawn on 35.
        Remove(dst, IndexOf(FileOfIndex(to), RankOfIndex(from)));
        Put(dst, moving, to);
        break;
    case MoveKind::DoubleStep:
        Remove(dst, from);
        Put(dst, moving, to);
        // Sets the square passed over: 12 to 28 gives 20.
        SetEp(dst, (from + to) / 2);
        break;
    // Covers normal moves and promotions. A captured piece is removed first because Put must not
    // land on an occupied square. Putting move.piece rather than the moving code places a promoted
    // piece.
    default:
        if (dst.squares[to])
            Remove(dst, to);
        Remove(dst, from);
        Put(dst, move.piece, to);
        if (moving == rules::King || moving == -rules::King) {
            dst.kingSquare[us] = static_cast<std::uint8_t>(to);
            rights &= us == WhiteIndex ? ~(WhiteShort | WhiteLong) : ~(BlackShort | BlackLong);
        }
        // Touching a rook corner clears that right, whether the rook leaves the corner or is
        // captured there.
        rights &= KeepRights[from] & KeepRights[to];
        break;
    }
    // With an unchanged mask SetCastling would XOR the same term twice, so skipping it gives the
    // same hash.
    if (rights != dst.castling)
        SetCastling(dst, rights);
    // The side word toggles on every ply.
    dst.side = static_cast<std::uint8_t>(us ^ 1);
    dst.key ^= Hash.side[0];
    dst.lock ^= Hash.side[1];
}

// Passes the turn without moving a piece: only the en-passant square and the side change, each
// with its hash term.
void MakeNullMove(const SearchBoard& src, SearchBoard& dst)
{
    dst = src;
    SetEp(dst, -1);
    dst.side = static_cast<std::uint8_t>(src.side ^ 1);
    dst.key ^= Hash.side[0];
    dst.lock ^= Hash.side[1];
}

// Gives the pieces of `colour` that attack sq, with slider rays traced through `occupied`, so
// callers can test a board with pieces lifted or moved. The other colour's pawn table gives the
// squares from which a `colour` pawn strikes sq. byKind mixes both colours, so the last mask picks
// the colour.
Bitboard AttackersOf(const SearchBoard& b, int sq, int colour, Bitboard occupied)
{
    const Bitboard queens = b.byKind[rules::Queen];
    const Bitboard attackers = (Tables.knight[sq] & b.byKind[rules::Knight])
        | (Tables.king[sq] & b.byKind[rules::King])
        | (Tables.pawn[colour ^ 1][sq] & b.byKind[rules::Pawn])
        | (RookAttacks(sq, occupied) & (b.byKind[rules::Rook] | queens))
        | (BishopAttacks(sq, occupied) & (b.byKind[rules::Bishop] | queens));
    return attackers & b.byColour[colour];
}

namespace {

// Pieces of either colour standing alone between `king` and a slider of `sniperColour` aimed
// at it: the pinned pieces of the king's side, the discovering pieces of the slider's side.
Bitboard LoneBlockers(const SearchBoard& b, int king, int sniperColour)
{
    const Bitboard queens = b.Pieces(sniperColour, rules::Queen);
    // Snipers are the sliders whose empty-board reach hits the king. Only those with exactly one
    // occupied square between them and the king yield a blocker; a rook with two pieces in between
    // yields none.
    Bitboard snipers = (Tables.rookReach[king] & (b.Pieces(sniperColour, rules::Rook) | queens))
        | (Tables.bishopReach[king] & (b.Pieces(sniperColour, rules::Bishop) | queens));
    Bitboard blockers = 0;
    while (snipers) {
        const Bitboard between = Tables.between[king][PopLowest(snipers)] & b.occupied;
        if (between && !MoreThanOne(between))
            blockers |= between;
    }
    return blockers;
}

// Tells whether a piece of `by` attacks `sq`: the steppers first, the sliders' rays only when
// a slider stands on one of the square's lines.
inline bool IsAttacked(const SearchBoard& b, int sq, int by, Bitboard occupied)
{
    const Bitboard them = b.byColour[by];
    if ((Tables.knight[sq] & b.byKind[rules::Knight] & them)
        || (Tables.king[sq] & b.byKind[rules::King] & them)
        || (Tables.pawn[by ^ 1][sq] & b.byKind[rules::Pawn] & them))
        return true;
    const Bitboard queens = b.byKind[rules::Queen];
    const Bitboard straight = (b.byKind[rules::Rook] | queens) & them;
    // The reach test skips the ray lookup when no slider of `by` shares a line with sq.
    if ((Tables.rookReach[sq] & straight) && (RookAttacks(sq, occupied) & straight))
        return true;
    const Bitboard diagonal = (b.byKind[rules::Bishop] | queens) & them;
    return (Tables.bishopReach[sq] & diagonal) && (BishopAttacks(sq, occupied) & diagonal);
}

} // namespace

// Gives the checkers of the side to move and its pinned pieces. Both are valid only for this
// board, so they must be recomputed after each move.
CheckInfo ComputeCheckInfo(const SearchBoard& b)
{
    const int us = b.side;
    const int king = b.kingSquare[us];
    return CheckInfo { AttackersOf(b, king, us ^ 1, b.occupied),
        LoneBlockers(b, king, us ^ 1) & b.byColour[us] };
}

// Works for the side to move: for each kind, the squares from which it would check the enemy king
// under the current occupancy, and the own pieces whose leaving uncovers a slider. The King entry
// stays 0, so a king move can check only by discovery.
CheckSquares ComputeCheckSquares(const SearchBoard& b)
{
    const int us = b.side;
    const int them = us ^ 1;
    const int king = b.kingSquare[them];
    CheckSquares cs {};
    cs.enemyKing = king;
    cs.byKind[rules::Knight] = Tables.knight[king];
    cs.byKind[rules::Pawn] = Tables.pawn[them][king];
    cs.byKind[rules::Bishop] = BishopAttacks(king, b.occupied);
    cs.byKind[rules::Rook] = RookAttacks(king, b.occupied);
    cs.byKind[rules::Queen] = cs.byKind[rules::Bishop] | cs.byKind[rules::Rook];
    cs.discoverers = LoneBlockers(b, king, us) & b.byColour[us];
    return cs;
}

namespace {

// Tells whether the side to move's king survives an en-passant capture.
bool EnPassantIsLegal(const SearchBoard& b, int from, int to)
{
    const int us = b.side;
    const int captured = IndexOf(FileOfIndex(to), RankOfIndex(from));
    // Takes both pawns off at once, which catches a rook or queen on the rank that neither pawn
    // alone would uncover.
    const Bitboard occupied = (b.occupied ^ Bit(from) ^ Bit(captured)) | Bit(to);
    // The captured pawn's bits are still in byKind and byColour, so it is masked out as an
    // attacker.
    return (AttackersOf(b, b.kingSquare[us], us ^ 1, occupied) & ~Bit(captured)) == 0;
}

// Writes legal moves by kind of move: king steps, castlings, the pieces' moves and the pawns'
// moves, each onto the squares the caller allows. With StopAtFirst a part stops at its first
// move, and the caller asks Any() in between.
template <bool StopAtFirst> class MoveWriter {
public:
    // `from` limits which pieces may move (all of them by default). The board and the check info
    // are held by reference and must come from the same position, and the writer must not outlive
    // them.
    MoveWriter(
        const SearchBoard& b, const CheckInfo& info, Move* out, Bitboard from = ~Bitboard { 0 })
        : m_b(b)
        , m_info(info)
        , m_us(b.side)
        , m_them(b.side ^ 1)
        , m_sign(b.side == WhiteIndex ? 1 : -1)
        , m_king(b.kingSquare[b.side])
        , m_from(from)
        , m_start(out)
        , m_out(out)
    {
        // Other pieces must capture a single checker or block its line.
        if (info.checkers) {
            // With two checkers only the lowest is used here; callers then generate nothing but
            // king steps.
            m_evasion = Tables.between[m_king][LowestSquare(info.checkers)] | info.checkers;
        }
    }

    // Any and Count measure everything written since construction, not only the last part.
    bool Any() const { return m_out != m_start; }
    int Count() const { return static_cast<int>(m_out - m_start); }
    bool DoubleCheck() const { return MoreThanOne(m_info.checkers); }
    Bitboard Own() const { return m_b.byColour[m_us]; }
    Bitboard Enemy() const { return m_b.byColour[m_them]; }

    // King steps onto `targets`, tested with the king lifted so it cannot hide behind itself.
    void KingSteps(Bitboard targets)
    {
        // The king moves only when its square is among the allowed origins.
        if (!(m_from & Bit(m_king)))
            return;
        const Bitboard withoutKing = m_b.occupied ^ Bit(m_king);
        for (targets &= Tables.king[m_king] & ~Own(); targets;) {
            const int to = PopLowest(targets);
            if (!IsAttacked(m_b, to, m_them, withoutKing)) {
                Add(m_king, to, m_sign * rules::King, MoveKind::Normal);
                if constexpr (StopAtFirst)
                    return;
            }
        }
    }

    // Castlings (never out of check); with `checks` only those that give check.
    void Castlings(const CheckSquares* checks)
    {
        // Rights alone vouch for the king and rook at home, because BoardFromNode refuses rights
        // without them and MakeMove clears a right whenever its king or corner is touched.
        if (m_info.checkers || !m_b.castling || !(m_from & Bit(m_king)))
            return;
        const int home = m_us == WhiteIndex ? 4 : 60;
        const std::uint8_t shortRight = m_us == WhiteIndex ? WhiteShort : BlackShort;
        const std::uint8_t longRight = m_us == WhiteIndex ? WhiteLong : BlackLong;
        // Short castling: the two squares between must be empty and neither may be attacked; the
        // king's own square is covered by the no-checkers test above.
        if ((m_b.castling & shortRight) && !(m_b.occupied & (Bit(home + 1) | Bit(home + 2)))
            && !IsAttacked(m_b, home + 1, m_them, m_b.occupied)
            && !IsAttacked(m_b, home + 2, m_them, m_b.occupied)) {
            const Move m = Record(home, home + 2, m_sign * rules::King, MoveKind::Castling);
            // Castling checks are decided by playing the move, since the rook can give them.
            if (!checks || GivesCheck(m_b, *checks, m)) {
                *m_out++ = m;
                if constexpr (StopAtFirst)
                    return;
            }
        }
        // Long castling: three squares must be empty, but only the two the king crosses are tested
        // for attack, so an attack on home - 3 does not stop it.
        if ((m_b.castling & longRight)
            && !(m_b.occupied & (Bit(home - 1) | Bit(home - 2) | Bit(home - 3)))
            && !IsAttacked(m_b, home - 1, m_them, m_b.occupied)
            && !IsAttacked(m_b, home - 2, m_them, m_b.occupied)) {
            const Move m = Record(home, home - 2, m_sign * rules::King, MoveKind::Castling);
            if (!checks || GivesCheck(m_b, *checks, m))
                *m_out++ = m;
        }
    }

    // Queen, rook, bishop and knight moves onto `targets`; with `checks` only checking ones.
    void PieceMoves(Bitboard targets, const CheckSquares* checks)
    {
        // m_evasion is every square when the king is not in check.
        targets &= m_evasion & ~Own();
        for (int kind : { rules::Queen, rules::Rook, rules::Bishop, rules::Knight }) {
            for (Bitboard pieces = m_b.Pieces(m_us, kind) & m_from; pieces;) {
                const int from = PopLowest(pieces);
                Bitboard reach;
                switch (kind) {
                case rules::Knight:
                    // A pinned knight can never stay on its pin line, so it gets no moves.
                    reach = (m_info.pinned & Bit(from)) ? 0 : Tables.knight[from];
                    break;
                case rules::Bishop:
                    reach = BishopAttacks(from, m_b.occupied);
                    break;
                case rules::Rook:
                    reach = RookAttacks(from, m_b.occupied);
                    break;
                default:
                    reach = RookAttacks(from, m_b.occupied) | BishopAttacks(from, m_b.occupied);
                    break;
                }
                // PinLine keeps a pinned slider on the line through its king.
                reach &= targets & PinLine(from);
                if (checks)
                    reach &= checks->byKind[kind] | Uncovering(*checks, from);
                while (reach) {
                    Add(from, PopLowest(reach), m_sign * kind, MoveKind::Normal);
                    // In StopAtFirst mode the whole part ends at its first move.
                    if constexpr (StopAtFirst)
                        return;
                }
            }
        }
    }

    // Pawn moves: with `noisy` captures, en passant and promotions; with `quiet` the other
    // steps forward. With `checks` only checking ones.
    void PawnMoves(bool noisy, bool quiet, const CheckSquares* checks)
    {
        const int forward = m_us == WhiteIndex ? 8 : -8;
        const int startRank = m_us == WhiteIndex ? 1 : 6;
        const Bitboard lastRank = m_us == WhiteIndex ? Rank8 : Rank1;
        // Marks where this part's output starts, for the check filter at the end.
        Move* const first = m_out;
        Bitboard pawns = m_b.Pieces(m_us, rules::Pawn) & m_from;
        // MayCheck gives a cheap superset; the exact test follows after generation.
        if (checks)
            pawns &= MayCheck(*checks, forward);
        while (pawns) {
            const int from = PopLowest(pawns);
            const Bitboard allowed = m_evasion & PinLine(from);
            const int one = from + forward;
            // Both steps need the square ahead empty, so a blocked pawn has neither.
            if (!(m_b.occupied & Bit(one))) {
                const bool promotes = (lastRank & Bit(one)) != 0;
                // A step onto the last rank promotes, so it counts as noisy and a quiet-only call
                // leaves it out.
                if ((promotes ? noisy : quiet) && (allowed & Bit(one)))
                    AddPawnMove(from, one);
                const int two = one + forward;
                if (quiet && RankOfIndex(from) == startRank && !(m_b.occupied & Bit(two))
                    && (allowed & Bit(two)))
                    Add(from, two, m_sign * rules::Pawn, MoveKind::DoubleStep);
            }
            if (!noisy)
                continue;
            // Captures onto the last rank become promotions through AddPawnMove.
            for (Bitboard caps = Tables.pawn[m_us][from] & Enemy() & allowed; caps;)
                AddPawnMove(from, PopLowest(caps));
            // En passant is not cut by `allowed`: EnPassantIsLegal replays the capture against the
            // king, which covers pins, checks and a checking pawn that is taken.
            if (m_b.epSquare >= 0 && (Tables.pawn[m_us][from] & Bit(m_b.epSquare))
                && EnPassantIsLegal(m_b, from, m_b.epSquare))
                Add(from, m_b.epSquare, m_sign * rules::Pawn, MoveKind::EnPassant);
            // Stops after the first pawn that wrote anything, so all of that pawn's promotions are
            // kept.
            if (StopAtFirst && Any())
                return;
        }
        if (checks) {
            // Pawn moves are few; the precise test is cheap enough.
            Move* kept = first;
            // Compacts the kept moves in place at the front of this part's output.
            for (Move* m = first; m != m_out; ++m) {
                if (GivesCheck(m_b, *checks, *m))
                    *kept++ = *m;
            }
            m_out = kept;
        }
    }

private:
    static Move Record(int from, int to, int piece, MoveKind kind)
    {
        return Move { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
            static_cast<std::int8_t>(piece), kind };
    }

    void Add(int from, int to, int piece, MoveKind kind)
    {
        *m_out++ = Record(from, to, piece, kind);
    }

    // A pawn move to `to`, as four promotions on the last rank.
    void AddPawnMove(int from, int to)
    {
        // Squares 56..63 and 0..7 are the edge ranks, and a pawn of the side to move never reaches
        // its own first rank, so either range means promotion.
        if (to >= 56 || to < 8) {
            for (int kind : { rules::Queen, rules::Rook, rules::Knight, rules::Bishop })
                Add(from, to, m_sign * kind, MoveKind::Promotion);
        } else {
            Add(from, to, m_sign * rules::Pawn, MoveKind::Normal);
        }
    }

    Bitboard PinLine(int from) const
    {
        // For an unpinned piece this is every square; for a pinned one it is the whole line
        // through king and piece, which includes capturing the pinner.
        return (m_info.pinned & Bit(from)) ? Tables.line[m_king][from] : ~Bitboard { 0 };
    }

    // Pawns whose moves could give check: discovering ones, promoting ones, ones that reach
    // a pawn's checking square by a step or a capture, and the en-passant takers.
    Bitboard MayCheck(const CheckSquares& checks, int forward) const
    {
        const Bitboard target = checks.byKind[rules::Pawn];
        // promoting is the rank before the last and doubling is the start rank: rank indices 6 and
        // 1 for white.
        const Bitboard promoting = m_us == WhiteIndex ? Rank8 >> 8 : Rank1 << 8;
        const Bitboard doubling = m_us == WhiteIndex ? Rank1 << 8 : Rank8 >> 8;
        Bitboard candidates = checks.discoverers | promoting;
        // Back from the checking squares: one step, two steps, a capture.
        const Bitboard oneBack = forward > 0 ? target >> 8 : target << 8;
        const Bitboard twoBack = forward > 0 ? target >> 16 : target << 16;
        candidates |= oneBack | (twoBack & doubling);
        // Adds pawns that would capture onto a checking square, and below, those that can take en
        // passant.
        for (Bitboard t = target; t;)
            candidates |= Tables.pawn[m_them][PopLowest(t)];
        if (m_b.epSquare >= 0)
            candidates |= Tables.pawn[m_them][m_b.epSquare];
        return candidates;
    }

    // Every square when a piece's leaving uncovers a line onto the enemy king, but the line.
    static Bitboard Uncovering(const CheckSquares& checks, int from)
    {
        // For example, a knight screening a rook from the king checks from any square except those
        // on the king-knight line.
        return (checks.discoverers & Bit(from)) ? ~Tables.line[checks.enemyKing][from] : 0;
    }

    const SearchBoard& m_b;
    const CheckInfo& m_info;
    int m_us;
    int m_them;
    int m_sign;
    int m_king;
    // Stays every square unless the constructor found a check.
    Bitboard m_evasion = ~Bitboard { 0 };
    Bitboard m_from; // the squares whose pieces move
    // Start and write cursor in the caller's buffer, which must be large enough for every move
    // written.
    Move* m_start;
    Move* m_out;
};

} // namespace

int GenerateEvasions(const SearchBoard& b, const CheckInfo& info, Move* out)
{
    // Legal answers to check: every king step, then, against a single check only, captures of the
    // checker and blocks. Returns the number of moves written to out.
    MoveWriter<false> w(b, info, out);
    w.KingSteps(~Bitboard { 0 });
    if (!w.DoubleCheck()) {
        w.PieceMoves(~Bitboard { 0 }, nullptr);
        w.PawnMoves(true, true, nullptr);
    }
    return w.Count();
}

// Captures, including en passant, plus every promotion, capturing or not. Under check the evasion
// mask still applies, so the list stays legal.
int GenerateCaptures(const SearchBoard& b, const CheckInfo& info, Move* out)
{
    MoveWriter<false> w(b, info, out);
    w.KingSteps(b.byColour[b.side ^ 1]);
    if (!w.DoubleCheck()) {
        w.PieceMoves(b.byColour[b.side ^ 1], nullptr);
        w.PawnMoves(true, false, nullptr);
    }
    return w.Count();
}

// Moves onto empty squares other than promotions and en passant, plus castlings. Together with
// GenerateCaptures it covers every legal move out of check, and the two lists do not overlap.
int GenerateQuiets(const SearchBoard& b, const CheckInfo& info, Move* out)
{
    MoveWriter<false> w(b, info, out);
    w.KingSteps(~b.occupied);
    if (!w.DoubleCheck()) {
        w.Castlings(nullptr);
        w.PieceMoves(~b.occupied, nullptr);
        w.PawnMoves(false, true, nullptr);
    }
    return w.Count();
}

int GenerateLegalMoves(const SearchBoard& b, const CheckInfo& info, Move* out)
{
    if (info.checkers)
        return GenerateEvasions(b, info, out);
    // Captures come first in out, and the quiet moves are appended after them.
    const int captures = GenerateCaptures(b, info, out);
    return captures + GenerateQuiets(b, info, out + captures);
}

// Legal checking moves for the side to move; `checks` must be ComputeCheckSquares of the same
// board.
int GenerateChecks(
    const SearchBoard& b, const CheckInfo& info, const CheckSquares& checks, Move* out)
{
    MoveWriter<false> w(b, info, out);
    // A king step checks only by uncovering a line.
    const int king = b.kingSquare[b.side];
    // A king that is a discoverer checks by stepping off its line to the enemy king; any other
    // king step gives no check.
    if (checks.discoverers & Bit(king))
        w.KingSteps(~Tables.line[checks.enemyKing][king]);
    if (!w.DoubleCheck()) {
        w.Castlings(&checks);
        w.PieceMoves(~Bitboard { 0 }, &checks);
        w.PawnMoves(true, true, &checks);
    }
    return w.Count();
}

namespace {

// The most moves a piece on one square has: a queen's 27 (a pawn's promotions make at most
// 13, a king's steps and castlings 10). Scratch lists this size are cheap to set up, where a
// whole position's list, set up on every call, is not.
constexpr int MaxPieceMoves = 27;

// Tells whether the moves of the piece on `move.from` include `move`.
bool ListsMove(const SearchBoard& b, const CheckInfo& info, Move move)
{
    Move moves[MaxPieceMoves];
    // Only the piece on move.from is generated, which keeps the list within MaxPieceMoves.
    MoveWriter<false> w(b, info, moves, Bit(move.from));
    w.KingSteps(~Bitboard { 0 });
    if (!w.DoubleCheck()) {
        w.Castlings(nullptr);
        w.PieceMoves(~Bitboard { 0 }, nullptr);
        w.PawnMoves(true, true, nullptr);
    }
    // Compares whole moves, so the piece (the promotion choice) and the kind must match too.
    return std::find(moves, moves + w.Count(), move) != moves + w.Count();
}

} // namespace

bool IsLegalMove(const SearchBoard& b, const CheckInfo& info, Move move)
{
    // Cheap refusals first: indices off the board, an empty origin, or a piece of the side not to
    // move. `info` must belong to b.
    if (move.from >= 64 || move.to >= 64 || b.squares[move.from] == 0
        || (b.squares[move.from] > 0) != (b.side == WhiteIndex))
        return false;
    const int us = b.side;
    const Bitboard to = Bit(move.to);
    const int kind = move.piece < 0 ? -move.piece : move.piece;
    const bool pawnStep = kind == rules::Pawn
        && (move.kind == MoveKind::Normal || move.kind == MoveKind::DoubleStep);
    // Fast path for ordinary moves of the non-king pieces and for pawn steps and plain pawn
    // captures; anything else goes to the move list.
    if ((move.kind == MoveKind::Normal && kind >= rules::Queen && kind <= rules::Knight)
        || pawnStep) {
        // A piece's ordinary move or a pawn's step or capture, the common cases, decided
        // without a move list.
        if (b.squares[move.from] != move.piece || (b.byColour[us] & to)
            || MoreThanOne(info.checkers))
            return false;
        Bitboard reach;
        switch (kind) {
        case rules::Pawn: {
            const int forward = us == WhiteIndex ? 8 : -8;
            const Bitboard lastRank = us == WhiteIndex ? Rank8 : Rank1;
            const int one = move.from + forward;
            if (move.kind == MoveKind::DoubleStep) {
                const int startRank = us == WhiteIndex ? 1 : 6;
                // For example, white 12 to 28 needs 12 on rank index 1 with 20 and 28 empty.
                reach = RankOfIndex(move.from) == startRank && !(b.occupied & Bit(one))
                    ? Bit(one + forward) & ~b.occupied
                    : 0;
            } else {
                // A Normal pawn move is either a diagonal capture of an enemy piece or a step into
                // an empty square.
                reach
                    = (Tables.pawn[us][move.from] & b.byColour[us ^ 1]) | (Bit(one) & ~b.occupied);
                reach &= ~lastRank; // a pawn reaching it promotes
            }
            break;
        }
        case rules::Knight:
            reach = Tables.knight[move.from];
            break;
        case rules::Bishop:
            reach = BishopAttacks(move.from, b.occupied);
            break;
        case rules::Rook:
            reach = RookAttacks(move.from, b.occupied);
            break;
        default:
            reach = RookAttacks(move.from, b.occupied) | BishopAttacks(move.from, b.occupied);
            break;
        }
        const int king = b.kingSquare[us];
        // A pinned piece must land on its pin line.
        if ((info.pinned & Bit(move.from)) && !(Tables.line[king][move.from] & to))
            return false;
        // Under a single check the target must block the line or take the checker.
        if (info.checkers
            && !((Tables.between[king][LowestSquare(info.checkers)] | info.checkers) & to))
            return false;
        return (reach & to) != 0;
    }
    if (move.kind == MoveKind::Normal && kind == rules::King) {
        // A king step: only its target square needs testing.
        return b.squares[move.from] == move.piece && move.from == b.kingSquare[us]
            && (Tables.king[move.from] & to & ~b.byColour[us])
            && !IsAttacked(b, move.to, us ^ 1, b.occupied ^ Bit(move.from));
    }
    // Castlings, en passant, promotions and moves whose kind does not fit fall back to the full
    // list for that square.
    return ListsMove(b, info, move);
}

namespace {

// Tells whether a piece other than the king can answer a single check: capture the checker
// or step between. Looked up from the few target squares backwards, not from every piece;
// a pinned piece never can.
bool OthersCanEvade(const SearchBoard& b, const CheckInfo& info)
{
    const int us = b.side;
    const int king = b.kingSquare[us];
    const int checker = LowestSquare(info.checkers);
    const Bitboard free = b.byColour[us] & ~info.pinned & ~Bit(king);
    const Bitboard pawns = b.byKind[rules::Pawn] & free;
    const Bitboard knights = b.byKind[rules::Knight] & free;
    const Bitboard straight = (b.byKind[rules::Rook] | b.byKind[rules::Queen]) & free;
    const Bitboard diagonal = (b.byKind[rules::Bishop] | b.byKind[rules::Queen]) & free;
    const int forward = us == WhiteIndex ? 8 : -8;
    const int doubleRank = us == WhiteIndex ? 3 : 4; // where a double step lands
    // The targets are the squares between king and checker plus the checker itself; a rook on 0
    // checking a king on 4 gives 1, 2, 3 and 0.
    for (Bitboard targets = Tables.between[king][checker] | Bit(checker); targets;) {
        const int to = PopLowest(targets);
        // Knights and sliders reach a target in the same way, whether they block or capture.
        if ((Tables.knight[to] & knights)
            || ((Tables.rookReach[to] & straight) && (RookAttacks(to, b.occupied) & straight))
            || ((Tables.bishopReach[to] & diagonal) && (BishopAttacks(to, b.occupied) & diagonal)))
            return true;
        // A pawn reaches the checker only by capturing; it cannot step onto it.
        if (to == checker) {
            if (Tables.pawn[us ^ 1][to] & pawns)
                return true;
            continue;
        }
        // No pawn stands behind a square of the side's own first rank.
        const int from = to - forward;
        if (from < 0 || from > 63)
            continue;
        // The between squares are empty, so a pawn one step behind can step in.
        if (pawns & Bit(from))
            return true;
        // A pawn two steps behind, on the start rank, can double-step onto rank index 3 (white) or
        // 4 (black) when the square it passes is empty.
        if (RankOfIndex(to) == doubleRank && !(b.occupied & Bit(from))
            && (pawns & Bit(from - forward)))
            return true;
    }
    // A checking pawn that has just stepped twice may be taken en passant.
    if (b.epSquare >= 0 && checker == b.epSquare - forward) {
        for (Bitboard takers = Tables.pawn[us ^ 1][b.epSquare] & pawns; takers;) {
            // Tested in full, since taking may expose the king along the rank.
            if (EnPassantIsLegal(b, PopLowest(takers), b.epSquare))
                return true;
        }
    }
    return false;
}

} // namespace

// Tells whether the side to move has any legal move; with checkers, false means mate, and without
// them, stalemate. Running with StopAtFirst keeps the writes within MaxPieceMoves: one move per
// part, and for pawns the moves of a single pawn.
bool HasLegalMove(const SearchBoard& b, const CheckInfo& info)
{
    // Every part stops at its first move; pawns at the first pawn that has any.
    Move scratch[MaxPieceMoves];
    MoveWriter<true> w(b, info, scratch);
    w.KingSteps(~Bitboard { 0 });
    // A king step settles it; under double check nothing else can move.
    if (w.Any() || w.DoubleCheck())
        return w.Any();
    // Under a single check only captures and blocks remain, found backwards from the target
    // squares.
    if (info.checkers)
        return OthersCanEvade(b, info);
    w.PieceMoves(~Bitboard { 0 }, nullptr);
    if (w.Any())
        return true;
    w.PawnMoves(true, true, nullptr);
    if (w.Any())
        return true;
    w.Castlings(nullptr);
    return w.Any();
}

bool MatesAfter(const SearchBoard& b, Move move)
{
    // Castlings, en passant, double steps and promotions are played in full through MakeMove.
    if (move.kind != MoveKind::Normal) {
        SearchBoard after;
        MakeMove(b, after, move);
        return !HasLegalMove(after, ComputeCheckInfo(after));
    }
    // Only the bitboards change: the mate test reads nothing else, and most checks fail at
    // the first free flight square, long before a full move would pay off.
    const int us = b.side;
    const int them = us ^ 1;
    const Bitboard from = Bit(move.from);
    const Bitboard to = Bit(move.to);
    SearchBoard after;
    std::memcpy(after.byKind, b.byKind, sizeof after.byKind);
    after.byColour[0] = b.byColour[0];
    after.byColour[1] = b.byColour[1];
    // A captured piece is cleared from its kind and colour before the mover's bits are flipped.
    if (const int captured = b.squares[move.to]) {
        after.byKind[captured < 0 ? -captured : captured] ^= to;
        after.byColour[them] ^= to;
    }
    const int kind = move.piece < 0 ? -move.piece : move.piece;
    after.byKind[kind] ^= from | to;
    after.byColour[us] ^= from | to;
    after.occupied = after.byColour[0] | after.byColour[1];
    const int king = b.kingSquare[them];
    after.kingSquare[us] = kind == rules::King ? move.to : b.kingSquare[us];
    after.kingSquare[them] = static_cast<std::uint8_t>(king);
    after.side = static_cast<std::uint8_t>(them);
    // A Normal move never leaves an en-passant square behind.
    after.epSquare = -1;
    after.castling = 0; // never read: castling is no answer to check
    const Bitboard withoutKing = after.occupied ^ Bit(king);
    // A flight is any neighbour square that does not hold the defender's own piece, tested with
    // its king lifted; one safe flight rules out mate.
    for (Bitboard flights = Tables.king[king] & ~after.byColour[them]; flights;) {
        if (!IsAttacked(after, PopLowest(flights), us, withoutKing))
            return false;
    }
    // Expects a checking move. With every flight covered, a double check is mate, and a single
    // check is mate unless another piece can take or block.
    const CheckInfo info { AttackersOf(after, king, us, after.occupied),
        LoneBlockers(after, king, us) & after.byColour[them] };
    return MoreThanOne(info.checkers) || !OthersCanEvade(after, info);
}

// Normal moves and double steps are decided from the precomputed squares: the check is direct when
// `to` is a checking square of the piece's kind, and discovered when `from` is a discoverer and
// `to` leaves its line. Castlings, en passant and promotions are played and tested, since they
// move a second piece, remove one or change the piece's kind. `cs` must belong to b.
bool GivesCheck(const SearchBoard& b, const CheckSquares& cs, Move move)
{
    if (move.kind == MoveKind::Normal) {
        const int kind = move.piece < 0 ? -move.piece : move.piece;
        if (cs.byKind[kind] & Bit(move.to))
            return true;
        return (cs.discoverers & Bit(move.from))
            && !(Tables.line[cs.enemyKing][move.from] & Bit(move.to));
    }
    if (move.kind == MoveKind::DoubleStep) {
        if (cs.byKind[rules::Pawn] & Bit(move.to))
            return true;
        return (cs.discoverers & Bit(move.from))
            && !(Tables.line[cs.enemyKing][move.from] & Bit(move.to));
    }
    SearchBoard after;
    MakeMove(b, after, move);
    return InCheck(after);
}

// Converts back to a record with the layout BoardFromNode reads: the board by file and rank, the
// rights as 0/1 flags, 0 for no en-passant square, and 1 or -1 for the side to move.
rules::PositionNode NodeOfBoard(const SearchBoard& b)
{
    rules::PositionNode node {};
    for (int sq = 0; sq < 64; ++sq)
        node.board[rules::BoardIndex(FileOfIndex(sq), RankOfIndex(sq))] = b.squares[sq];
    node.castleWhiteShort = (b.castling & WhiteShort) ? 1 : 0;
    node.castleWhiteLong = (b.castling & WhiteLong) ? 1 : 0;
    node.castleBlackShort = (b.castling & BlackShort) ? 1 : 0;
    node.castleBlackLong = (b.castling & BlackLong) ? 1 : 0;
    node.epSquare = b.epSquare >= 0 ? CodeOfIndex(b.epSquare) : 0;
    node.whiteKing = CodeOfIndex(b.kingSquare[0]);
    node.blackKing = CodeOfIndex(b.kingSquare[1]);
    node.sideToMove = static_cast<std::int8_t>(b.side == WhiteIndex ? 1 : -1);
    return node;
}

} // namespace solver
