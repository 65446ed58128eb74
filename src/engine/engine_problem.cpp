/*
 * Turns each EngineProblem into the Hungarian line shown to the user, with the engine's name
 * appended; only NotFound also suggests installing the stockfish package.
 */
#include "engine/engine_problem.h"

namespace engine {

std::string ProblemText(EngineProblem problem, std::string_view what)
{
    const std::string name(what);
    switch (problem) {
    case EngineProblem::NotFound:
        return "Nincs sakkmotor: " + name + " nem található (telepítse a stockfish csomagot)";
    case EngineProblem::ChosenNotFound:
        return "A választott sakkmotor nem található: " + name;
    case EngineProblem::NotStarted:
        return "A sakkmotor nem indítható: " + name;
    case EngineProblem::NotUci:
        return "Nem UCI sakkmotor (nem válaszolt időben): " + name;
    case EngineProblem::EndedAtStart:
        return "Nem UCI sakkmotor (válasz nélkül leállt): " + name;
    case EngineProblem::Crashed:
        return "A sakkmotor váratlanul leállt: " + name;
    case EngineProblem::Garbage:
        return "A sakkmotor értelmetlen sorokat küldött: " + name;
    case EngineProblem::IllegalMove:
        return "A sakkmotor szabálytalan lépést küldött: " + name;
    case EngineProblem::NoAnswer:
        return "A sakkmotor nem válaszol: " + name;
    case EngineProblem::Silent:
        return "A sakkmotor nem küld elemzést, leállítva: " + name;
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer; it
    // gives a general error line with the name.
    return "A sakkmotor hibája: " + name;
}

} // namespace engine
