#pragma once

// The engine's settings dialog: the engine's executable (empty: stockfish found by itself),
// threads, hash size, the number of lines the panel shows and the depth of a game's graph.

#include "engine/engine_settings.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QSpinBox;

namespace board_ui {

class EngineSettingsDialog : public QDialog {
public:
    EngineSettingsDialog(QWidget* parent, const engine::EngineSettings& settings);
    // What the dialog holds now.
    engine::EngineSettings Settings() const;

private:
    QLineEdit* m_path;
    QSpinBox* m_threads;
    QSpinBox* m_hash;
    QSpinBox* m_lines;
    QSpinBox* m_graphDepth;
};

// Opens the dialog (modeless, deleted on close) and calls `accepted` with the chosen settings.
void OpenEngineSettings(QWidget* parent, const engine::EngineSettings& settings,
    std::function<void(const engine::EngineSettings&)> accepted);

} // namespace board_ui
