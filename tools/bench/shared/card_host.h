// A window for the word-card benchmarks: a sentence of word labels and the sentence window's card.
#pragma once

#include "common/tokens.h"
#include "dictionary/word_card.h"
#include "forms/forms.h"
#include "program/program.h"
#include "program/study_session.h"

namespace bench {

class CardHost : public forms::Form {
public:
    explicit CardHost(tavrimo::Program& program)
        : Form(program.app(), u"CardHost"),
          card(this, program.session(), tavrimo::dictionary::kSentenceCard, s) {}
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    float s = 1;
    // The card is given s in the constructor, so s must stay declared above card: members are
    // initialised in declaration order, and s is 1 by then.
    tavrimo::dictionary::WordCard card;

    // Each token of the text gets its own label, loaded as Label1(1), Label1(2) and onward in
    // token order, with the token's text as caption.
    void layOut(rt::TextView text) {
        int k = 0;
        for (const common::Token& token : common::splitTokens(text)) {
            (void)Label1.Load(++k);
            (void)Label1(k).setCaption(rt::Text(token.text));
        }
    }

private:
    void design() override {
        Move(0, 0, 9000, 6000);
        // Element 0 stays hidden and is never given a token.
        Label1.design(0).setVisible(false);
        card.design();
    }
};

} // namespace bench
