/*
 * Passes a question to whichever Prompts service is current when it is asked.
 */
#include "platform/PromptQuestions.h"

#include "platform/Prompts.h"

bool PromptQuestions::answer(const Question& question)
{
    Prompts& prompts = Prompts::instance();
    return question.risky ? prompts.askRisky(question.text, question.title) : prompts.ask(question.text, question.title);
}
