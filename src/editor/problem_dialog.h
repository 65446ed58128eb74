#pragma once

// TForm7: the yellow bubble that asks a set-up position's move count N, the problem's genre
// and its description.

#include "game/mode_run_state.h"
#include "platform/form.h"
#include "platform/image_control.h"

#include <QComboBox>
#include <QLineEdit>

namespace editor {

class TForm7 : public platform::BubbleForm {
public:
    explicit TForm7(QWidget* parent = nullptr);

    // Asks until "Ok" is pressed with a valid count; n and description hold the confirmed values.
    // tovabbButton: the "Tovább" button in main-window client pixels.
    void Run(const QWidget& mainWindow, const QRect& tovabbButton, int& n, QString& description);
    // The same with the genre asked beside N.
    void Run(const QWidget& mainWindow, const QRect& tovabbButton, int& n, QString& description,
        game::ProblemGenre& genre);
    // A press on the picture: takes valid values over, confirms on "Ok".
    void OnPicturePressed(int x, int y);

    QLineEdit* moveCountEdit; // Edit1
    QLineEdit* descriptionEdit; // Edit2
    // "direkt matt", "segítőmatt", "önmatt", "reflexmatt", in the genres' order.
    QComboBox* genreChoice; // ComboBox1

private:
    int* m_n = nullptr;
    QString* m_description = nullptr;
    game::ProblemGenre* m_genre = nullptr;
};

} // namespace editor
