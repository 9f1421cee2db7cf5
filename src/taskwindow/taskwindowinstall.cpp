/*
 * Registers a factory that creates the calendar window for the task module. It gives the window an
 * editor whose edit and add open the task editor with that window as parent.
 */
#include "taskwindow/taskwindowinstall.h"

#include "shell/mainform.h"
#include "tasks/ttaskitemfrm.h"
#include "taskwindow/ttaskfrm.h"

void installTaskWindow(TMainForm &main, Tdm &data)
{
    main.setModuleFactory(TMainForm::Module::Task, [&main, &data](QWidget *parent) -> QWidget * {
        auto *window = new TTaskFrm(data, &main, parent);
        TaskEditor editor {
            [&data, window](qint64 taskId) { return TTaskItemFrm::editTask(data, taskId, window); },
            [&data, window](QDate day) { return TTaskItemFrm::addTask(data, day, window); },
        };
        window->setEditor(std::move(editor));
        return window;
    });
}
