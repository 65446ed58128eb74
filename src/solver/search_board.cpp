#include "solver/search_board.h"

#include "rules/attacks.h"
#include "rules/validation.h"

#include <array>

namespace solver {

namespace {

using rules::MoveKind;

struct HashTables {
    std::uint64_t piece[2][13][64]; // [word][code + 6][square]
    std::uint64_t castling[2][16];
    std::uint64_t ep[2][64];
    std::uint64_t side[2];
};

// SplitMix64: a fixed seed gives the same hash words in every run.
std::uint64_t NextRandom(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

HashTables BuildHashTables()
{
    HashTables h {};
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

const HashTables Hash = BuildHashTables();

// Castling rights that survive a move touching a square (king homes and rook corners).
constexpr std::array<std::uint8_t, 64> KeepRights = [] {
    std::array<std::uint8_t, 64> keep {};
    keep.fill(0xF);
    keep[0] = static_cast<std::uint8_t>(0xF & ~WhiteLong);
    keep[7] = static_cast<std::uint8_t>(0xF & ~WhiteShort);
    keep[56] = static_cast<std::uint8_t>(0xF & ~BlackLong);
    keep[63] = static_cast<std::uint8_t>(0xF & ~BlackShort);
    return keep;
}();

inline int ColourOf(int code) { return code > 0 ? WhiteIndex : BlackIndex; }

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

inline void Remove(SearchBoard& b, int sq)
{
    Toggle(b, b.squares[sq], sq);
    b.squares[sq] = 0;
}

inline void SetCastling(SearchBoard& b, std::uint8_t rights)
{
    b.key ^= Hash.castling[0][b.castling] ^ Hash.castling[0][rights];
    b.lock ^= Hash.castling[1][b.castling] ^ Hash.castling[1][rights];
    b.castling = rights;
}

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
    const Right rights[4] = { { node.castleWhiteShort, 4, 7, 1 }, { node.castleWhiteLong, 4, 0, 1 },
        { node.castleBlackShort, 60, 63, -1 }, { node.castleBlackLong, 60, 56, -1 } };
    for (const Right& r : rights) {
        if (r.flag == 1
            && (b.squares[r.king] != r.code * rules::King
                || b.squares[r.rook] != r.code * rules::Rook))
            return "castling right without king and rook at home";
    }
    if (node.epSquare == 0)
        return {};
    if (!rules::IsOnBoard(node.epSquare))
        return "en-passant square off the board";
    const int ep = IndexOfCode(node.epSquare);
    const int dir = b.side == WhiteIndex ? 8 : -8; // from the passed square to the pawn
    const int pawn = b.side == WhiteIndex ? -rules::Pawn : rules::Pawn;
    const int rank = RankOfIndex(ep);
    if (rank != (b.side == WhiteIndex ? 5 : 2) || b.squares[ep] != 0 || b.squares[ep + dir] != 0
        || b.squares[ep - dir] != pawn)
        return "en-passant square without the pawn that passed it";
    return {};
}

} // namespace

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

std::optional<SearchBoard> BoardFromNode(const rules::PositionNode& node, std::string* why)
{
    auto refuse = [why](const char* reason) -> std::optional<SearchBoard> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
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
                b.kingSquare[ColourOf(code)] = static_cast<std::uint8_t>(sq);
            }
            Put(b, code, sq);
        }
    }
    if (kings[0] != 1 || kings[1] != 1)
        return refuse("not exactly one king per side");
    if (CodeOfIndex(b.kingSquare[0]) != node.whiteKing
        || CodeOfIndex(b.kingSquare[1]) != node.blackKing)
        return refuse("stored king square does not hold the king");
    // Material beyond a game's bounds could overrun the move buffers.
    const int material = rules::LegalityCheck(node).code;
    if (material == rules::LegalityCode::TooManyPawns
        || material == rules::LegalityCode::TooManyPieces)
        return refuse("more pawns or promoted pieces than a game can have");
    const int them = b.side ^ 1;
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
    b.key ^= Hash.castling[0][0];
    b.lock ^= Hash.castling[1][0];
    SetCastling(b, rights);
    if (node.epSquare != 0)
        SetEp(b, IndexOfCode(node.epSquare));
    if (b.side == BlackIndex) {
        b.key ^= Hash.side[0];
        b.lock ^= Hash.side[1];
    }
    return b;
}

void MakeMove(const SearchBoard& src, SearchBoard& dst, Move move)
{
    dst = src;
    const int us = src.side;
    const int from = move.from;
    const int to = move.to;
    const int moving = src.squares[from];
    SetEp(dst, -1);
    std::uint8_t rights = dst.castling;
    switch (move.kind) {
    case MoveKind::Castling: {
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
        Remove(dst, IndexOf(FileOfIndex(to), RankOfIndex(from)));
        Put(dst, moving, to);
        break;
    case MoveKind::DoubleStep:
        Remove(dst, from);
        Put(dst, moving, to);
        SetEp(dst, (from + to) / 2);
        break;
    default:
        if (dst.squares[to])
            Remove(dst, to);
        Remove(dst, from);
        Put(dst, move.piece, to);
        if (moving == rules::King || moving == -rules::King) {
            dst.kingSquare[us] = static_cast<std::uint8_t>(to);
            rights &= us == WhiteIndex ? ~(WhiteShort | WhiteLong) : ~(BlackShort | BlackLong);
        }
        rights &= KeepRights[from] & KeepRights[to];
        break;
    }
    if (rights != dst.castling)
        SetCastling(dst, rights);
    dst.side = static_cast<std::uint8_t>(us ^ 1);
    dst.key ^= Hash.side[0];
    dst.lock ^= Hash.side[1];
}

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

CheckInfo ComputeCheckInfo(const SearchBoard& b)
{
    const int us = b.side;
    const int them = us ^ 1;
    const int king = b.kingSquare[us];
    CheckInfo info { AttackersOf(b, king, them, b.occupied), 0 };
    const Bitboard queens = b.Pieces(them, rules::Queen);
    Bitboard snipers = (RookAttacks(king, 0) & (b.Pieces(them, rules::Rook) | queens))
        | (BishopAttacks(king, 0) & (b.Pieces(them, rules::Bishop) | queens));
    while (snipers) {
        const Bitboard between = Tables.between[king][PopLowest(snipers)] & b.occupied;
        if (between && !MoreThanOne(between))
            info.pinned |= between & b.byColour[us];
    }
    return info;
}

namespace {

// Appends a pawn move to `to`, as four promotions on the last rank.
inline Move* AddPawnMove(Move* out, int from, int to, int colour)
{
    const int s = colour == WhiteIndex ? 1 : -1;
    if (to >= 56 || to < 8) {
        for (int kind : { rules::Queen, rules::Rook, rules::Knight, rules::Bishop })
            *out++ = Move { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                static_cast<std::int8_t>(s * kind), MoveKind::Promotion };
    } else {
        *out++ = Move { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
            static_cast<std::int8_t>(s * rules::Pawn), MoveKind::Normal };
    }
    return out;
}

// Tells whether the side to move's king survives an en-passant capture.
bool EnPassantIsLegal(const SearchBoard& b, int from, int to)
{
    const int us = b.side;
    const int captured = IndexOf(FileOfIndex(to), RankOfIndex(from));
    const Bitboard occupied = (b.occupied ^ Bit(from) ^ Bit(captured)) | Bit(to);
    return (AttackersOf(b, b.kingSquare[us], us ^ 1, occupied) & ~Bit(captured)) == 0;
}

// Generates legal moves; with StopAtFirst it returns 1 at the first one found, with
// `checks` only the moves that give check.
template <bool StopAtFirst>
int Generate(
    const SearchBoard& b, const CheckInfo& info, Move* out, const CheckSquares* checks = nullptr)
{
    Move* const start = out;
    const int us = b.side;
    const int them = us ^ 1;
    const int s = us == WhiteIndex ? 1 : -1;
    const int king = b.kingSquare[us];
    const Bitboard own = b.byColour[us];
    const Bitboard enemy = b.byColour[them];

    // King steps, tested with the king lifted so it cannot hide behind itself.
    const Bitboard withoutKing = b.occupied ^ Bit(king);
    Bitboard kingTargets = Tables.king[king] & ~own;
    if (checks) {
        // A king step checks only by uncovering a line.
        kingTargets
            &= (checks->discoverers & Bit(king)) ? ~Tables.line[checks->enemyKing][king] : 0;
    }
    for (Bitboard targets = kingTargets; targets;) {
        const int to = PopLowest(targets);
        if (!AttackersOf(b, to, them, withoutKing)) {
            *out++ = Move { static_cast<std::uint8_t>(king), static_cast<std::uint8_t>(to),
                static_cast<std::int8_t>(s * rules::King), MoveKind::Normal };
            if constexpr (StopAtFirst)
                return 1;
        }
    }
    if (MoreThanOne(info.checkers))
        return static_cast<int>(out - start);

    if (!info.checkers && b.castling) {
        const int home = us == WhiteIndex ? 4 : 60;
        const std::uint8_t shortRight = us == WhiteIndex ? WhiteShort : BlackShort;
        const std::uint8_t longRight = us == WhiteIndex ? WhiteLong : BlackLong;
        if ((b.castling & shortRight) && !(b.occupied & (Bit(home + 1) | Bit(home + 2)))
            && !AttackersOf(b, home + 1, them, b.occupied)
            && !AttackersOf(b, home + 2, them, b.occupied)) {
            const Move m { static_cast<std::uint8_t>(home), static_cast<std::uint8_t>(home + 2),
                static_cast<std::int8_t>(s * rules::King), MoveKind::Castling };
            if (!checks || GivesCheck(b, *checks, m)) {
                *out++ = m;
                if constexpr (StopAtFirst)
                    return 1;
            }
        }
        if ((b.castling & longRight)
            && !(b.occupied & (Bit(home - 1) | Bit(home - 2) | Bit(home - 3)))
            && !AttackersOf(b, home - 1, them, b.occupied)
            && !AttackersOf(b, home - 2, them, b.occupied)) {
            const Move m { static_cast<std::uint8_t>(home), static_cast<std::uint8_t>(home - 2),
                static_cast<std::int8_t>(s * rules::King), MoveKind::Castling };
            if (!checks || GivesCheck(b, *checks, m)) {
                *out++ = m;
                if constexpr (StopAtFirst)
                    return 1;
            }
        }
    }

    // Other pieces must capture the checker or block its line.
    Bitboard allowed = ~own;
    if (info.checkers) {
        const int checker = LowestSquare(info.checkers);
        allowed = Tables.between[king][checker] | info.checkers;
    }
    auto pinLine = [&](int from) -> Bitboard {
        return (info.pinned & Bit(from)) ? Tables.line[king][from] : ~Bitboard { 0 };
    };

    for (int kind : { rules::Queen, rules::Rook, rules::Bishop, rules::Knight }) {
        for (Bitboard pieces = b.Pieces(us, kind); pieces;) {
            const int from = PopLowest(pieces);
            Bitboard targets;
            switch (kind) {
            case rules::Knight:
                targets = (info.pinned & Bit(from)) ? 0 : Tables.knight[from];
                break;
            case rules::Bishop:
                targets = BishopAttacks(from, b.occupied);
                break;
            case rules::Rook:
                targets = RookAttacks(from, b.occupied);
                break;
            default:
                targets = RookAttacks(from, b.occupied) | BishopAttacks(from, b.occupied);
                break;
            }
            targets &= allowed & ~own & pinLine(from);
            if (checks) {
                targets &= checks->byKind[kind]
                    | ((checks->discoverers & Bit(from)) ? ~Tables.line[checks->enemyKing][from]
                                                         : 0);
            }
            while (targets) {
                const int to = PopLowest(targets);
                *out++ = Move { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                    static_cast<std::int8_t>(s * kind), MoveKind::Normal };
                if constexpr (StopAtFirst)
                    return 1;
            }
        }
    }

    const int forward = us == WhiteIndex ? 8 : -8;
    const int startRank = us == WhiteIndex ? 1 : 6;
    Move* const firstPawnMove = out;
    for (Bitboard pawns = b.Pieces(us, rules::Pawn); pawns;) {
        const int from = PopLowest(pawns);
        const Bitboard line = pinLine(from);
        const int one = from + forward;
        if (!(b.occupied & Bit(one))) {
            if (allowed & line & Bit(one)) {
                out = AddPawnMove(out, from, one, us);
                if constexpr (StopAtFirst)
                    return 1;
            }
            const int two = one + forward;
            if (RankOfIndex(from) == startRank && !(b.occupied & Bit(two))
                && (allowed & line & Bit(two))) {
                *out++ = Move { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(two),
                    static_cast<std::int8_t>(s * rules::Pawn), MoveKind::DoubleStep };
                if constexpr (StopAtFirst)
                    return 1;
            }
        }
        for (Bitboard caps = Tables.pawn[us][from] & enemy & allowed & line; caps;) {
            out = AddPawnMove(out, from, PopLowest(caps), us);
            if constexpr (StopAtFirst)
                return 1;
        }
        if (b.epSquare >= 0 && (Tables.pawn[us][from] & Bit(b.epSquare))
            && EnPassantIsLegal(b, from, b.epSquare)) {
            *out++ = Move { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(b.epSquare),
                static_cast<std::int8_t>(s * rules::Pawn), MoveKind::EnPassant };
            if constexpr (StopAtFirst)
                return 1;
        }
    }
    if (checks) {
        // Pawn moves are few; the precise test is cheap enough.
        Move* kept = firstPawnMove;
        for (Move* m = firstPawnMove; m != out; ++m) {
            if (GivesCheck(b, *checks, *m))
                *kept++ = *m;
        }
        out = kept;
    }
    return static_cast<int>(out - start);
}

} // namespace

int GenerateLegalMoves(const SearchBoard& b, const CheckInfo& info, Move* out)
{
    return Generate<false>(b, info, out);
}

int GenerateChecks(
    const SearchBoard& b, const CheckInfo& info, const CheckSquares& checks, Move* out)
{
    return Generate<false>(b, info, out, &checks);
}

bool HasLegalMove(const SearchBoard& b, const CheckInfo& info)
{
    Move scratch[MaxMoves];
    return Generate<true>(b, info, scratch) != 0;
}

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
    const Bitboard queens = b.Pieces(us, rules::Queen);
    Bitboard snipers = (RookAttacks(king, 0) & (b.Pieces(us, rules::Rook) | queens))
        | (BishopAttacks(king, 0) & (b.Pieces(us, rules::Bishop) | queens));
    while (snipers) {
        const Bitboard between = Tables.between[king][PopLowest(snipers)] & b.occupied;
        if (between && !MoreThanOne(between))
            cs.discoverers |= between & b.byColour[us];
    }
    return cs;
}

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
